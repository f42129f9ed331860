/*
 * Loads a font face through FreeType and turns codepoints into glyph images packed in a single
 * atlas bitmap. GetGlyph looks in the cache first; on a miss it sets the face size, renders, finds
 * room with place, copies the coverage and bumps the atlas version. Metrics are cached per pixel
 * size in the same way. The face holds one size at a time, so setPixelSize must run before any
 * size-dependent read from it. Without a face the object still answers, with estimated metrics and
 * absent glyphs.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::ui {

namespace {

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMaxHeight = 4096;

// The result of the first attempt is kept even if it is null, so a failure is logged once and
// fonts built afterwards have no face.
FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::Error("FreeType could not be initialised; texts will not show.");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// The size fills the upper 32 bits and the codepoint the lower ones, so the same letter at two
// sizes gets two entries.
std::uint64_t glyphKey(std::uint32_t cp, int px) { return (static_cast<std::uint64_t>(px) << 32) | cp; }

FT_Face face(void* f) { return static_cast<FT_Face>(f); }

}  // namespace

// The atlas starts white with zero alpha. On failure m_face stays null, which is what Valid
// reports.
Font::Font(const std::string& path) : m_path(path), m_atlas(kAtlasWidth, 256, {255, 255, 255, 0}) {
    FT_Library lib = library();
    if (!lib) return;
    FT_Face f = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &f) != 0) {
        Log::Warning("Font file {0} could not be opened.", path);
        return;
    }
    FT_Select_Charmap(f, FT_ENCODING_UNICODE);
    m_face = f;
}

Font::~Font() {
    if (m_face) FT_Done_Face(face(m_face));
}

bool Font::HasCodepoint(std::uint32_t codepoint) const {
    return m_face && FT_Get_Char_Index(face(m_face), codepoint) != 0;
}

// Needs a loaded face; both callers check m_face first.
void Font::setPixelSize(int pixelSize) {
    if (pixelSize == m_currentSize) return;
    FT_Set_Pixel_Sizes(face(m_face), 0, static_cast<FT_UInt>(pixelSize));
    m_currentSize = pixelSize;
}

const Font::Metrics& Font::metricsFor(int pixelSize) {
    // Sizes below 1 share the entry for 1, here and in GetGlyph.
    pixelSize = std::max(1, pixelSize);
    auto it = m_metrics.find(pixelSize);
    if (it != m_metrics.end()) return it->second;
    Metrics m;
    if (m_face) {
        setPixelSize(pixelSize);
        const auto& sm = face(m_face)->size->metrics;
        // FreeType gives these in 1/64 pixel, so 1216 means 19 pixels.
        m.ascender = static_cast<float>(sm.ascender) / 64.f;
        m.descender = static_cast<float>(sm.descender) / 64.f;
        m.height = static_cast<float>(sm.height) / 64.f;
    } else {
        // Estimates that keep text layout working without a face: size 20 gives 16, -4 and 24.
        m.ascender = pixelSize * 0.8f;
        m.descender = -pixelSize * 0.2f;
        m.height = pixelSize * 1.2f;
    }
    return m_metrics.emplace(pixelSize, m).first->second;
}

float Font::Ascender(int pixelSize) { return metricsFor(pixelSize).ascender; }
float Font::Descender(int pixelSize) { return metricsFor(pixelSize).descender; }
float Font::LineHeight(int pixelSize) { return metricsFor(pixelSize).height; }

// Fills rows from left to right, leaving a one-pixel gap between glyphs. The first glyph, 10x12,
// lands at (1, 1) and the next starts at x = 12; once the row is full, the next one starts at y =
// 14.
bool Font::place(glm::ivec2 size, glm::ivec2& pos) {
    // Too wide even for an empty row with its margins; without this check the glyph would be
    // written past the row's end.
    if (size.x + 2 > m_atlas.width) return false;
    if (m_shelfPos.x + size.x + 1 > m_atlas.width) {
        m_shelfPos = {1, m_shelfPos.y + m_shelfHeight + 1};
        m_shelfHeight = 0;
    }
    // Doubles until the glyph fits, so from 256 the height can reach 512, 1024, 2048 and finally
    // 4096.
    while (m_shelfPos.y + size.y + 1 > m_atlas.height) {
        if (m_atlas.height * 2 > kAtlasMaxHeight) return false;
        // Rows run from the top, so growing downwards keeps every placed glyph where it was.
        m_atlas.pixels.resize(static_cast<std::size_t>(m_atlas.width) * m_atlas.height * 2 * 4, 0);
        // The new rows arrive as zeros; their colour is set to white while alpha stays 0, matching
        // the rest of the atlas.
        for (std::size_t i = static_cast<std::size_t>(m_atlas.width) * m_atlas.height * 4; i < m_atlas.pixels.size(); i += 4)
            std::memset(&m_atlas.pixels[i], 255, 3);
        m_atlas.height *= 2;
    }
    pos = m_shelfPos;
    m_shelfPos.x += size.x + 1;
    m_shelfHeight = std::max(m_shelfHeight, size.y);
    return true;
}

// Misses are cached too, so an absent or failed glyph is not tried again. Entries are never erased
// and unordered_map keeps its elements in place, so the returned reference outlives later
// insertions.
const Font::Glyph& Font::GetGlyph(std::uint32_t codepoint, int pixelSize) {
    pixelSize = std::max(1, pixelSize);
    auto key = glyphKey(codepoint, pixelSize);
    auto it = m_glyphs.find(key);
    if (it != m_glyphs.end()) return it->second;
    Glyph g;
    // Index 0 is FreeType's missing-glyph image; testing for it keeps placeholder boxes out of the
    // text.
    if (m_face && FT_Get_Char_Index(face(m_face), codepoint) != 0) {
        setPixelSize(pixelSize);
        FT_Face f = face(m_face);
        if (FT_Load_Char(f, codepoint, FT_LOAD_RENDER) == 0) {
            const FT_Bitmap& bm = f->glyph->bitmap;
            g.present = true;
            g.size = {static_cast<int>(bm.width), static_cast<int>(bm.rows)};
            g.bearing = {f->glyph->bitmap_left, f->glyph->bitmap_top};
            g.advance = static_cast<float>(f->glyph->advance.x) / 64.f;
            // A space has an advance but no pixels, so it takes no atlas room.
            if (g.size.x > 0 && g.size.y > 0) {
                if (place(g.size, g.atlasPos)) {
                    for (int y = 0; y < g.size.y; ++y)
                        for (int x = 0; x < g.size.x; ++x) {
                            // Rows are stepped by pitch, which may be larger than the width. Only
                            // the alpha byte is written, as the colour is already white.
                            std::uint8_t c = bm.buffer[y * bm.pitch + x];
                            m_atlas.pixels[((g.atlasPos.y + y) * m_atlas.width + g.atlasPos.x + x) * 4 + 3] = c;
                        }
                    ++m_atlasVersion;
                } else {
                    Log::Warning("Glyph atlas of {0} is full; a glyph will not show.", m_path);
                    // The glyph stays present with its advance, so the text keeps its spacing
                    // around the gap.
                    g.size = {0, 0};
                }
            }
        }
    }
    return m_glyphs.emplace(key, g).first->second;
}

// Depends on the current atlas height, so coordinates must be fetched again after growth: y = 64
// is 0.25 at height 256 but 0.125 at 512.
glm::vec4 Font::UvOf(const Glyph& g) const {
    float w = static_cast<float>(m_atlas.width), h = static_cast<float>(m_atlas.height);
    return {g.atlasPos.x / w, g.atlasPos.y / h, (g.atlasPos.x + g.size.x) / w, (g.atlasPos.y + g.size.y) / h};
}

std::string Font::FindFontFile(const std::string& fileName) {
    // Desktop Linux keeps fonts under these folders; Android under /system/fonts.
    static const char* roots[] = {"/usr/share/fonts", "/usr/local/share/fonts", "/system/fonts"};
    // The error_code overloads report unreadable folders here instead of throwing; the search then
    // moves on to the next root.
    std::error_code ec;
    for (const char* root : roots) {
        if (!std::filesystem::is_directory(root, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == fileName) return it->path().string();
        }
    }
    return {};
}

Font* Font::Letters() {
    // The search runs on the first call only, and a null result is kept as well.
    static std::unique_ptr<Font> font = [] {
        // The game's rounded letters first; DejaVu keeps texts readable on a machine without them.
        std::string path = FindFontFile("Comfortaa-Bold.ttf");
        for (const char* alt : {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf", "DejaVuSansCondensed-Bold.ttf", "DejaVuSerif-Bold.ttf", "Roboto-Bold.ttf"}) {
            if (!path.empty()) break;
            path = FindFontFile(alt);
        }
        if (path.empty()) {
            Log::Warning("No letter font (Comfortaa or DejaVu) was found; texts will not show.");
            return std::unique_ptr<Font>();
        }
        auto f = std::make_unique<Font>(path);
        return f->Valid() ? std::move(f) : std::unique_ptr<Font>();
    }();
    return font.get();
}

Font* Font::Icons() {
    static std::unique_ptr<Font> font = [] {
        std::string path = FindFontFile("fontawesome-webfont.ttf");
        if (path.empty()) {
            Log::Warning("No icon font was found; icons will not show.");
            return std::unique_ptr<Font>();
        }
        auto f = std::make_unique<Font>(path);
        return f->Valid() ? std::move(f) : std::unique_ptr<Font>();
    }();
    return font.get();
}

}  // namespace engine::ui

/*
 * Turns a sprite's parameters into pixels on demand and settles which texture they are drawn from.
 * Build only raises flags; the picture is made when an accessor first needs pixels, and pack
 * leases a slot in the shared atlas when one first needs a texture. The texture accessors pack
 * first and follow one precedence, a texture given to UseAtlas, then the leased slot, then the
 * sprite's own image, so their answers belong together. Const accessors such as Texture change
 * cached state without a lock, so they must not run on several threads at once.
 */
#include "engine/ui/Sprite.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/content/Archive.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace engine::ui {

TT_REGISTER_ASSET(Sprite)

void Sprite::Serialize(Archive& a) {
    a("shape", m_Shape);
    a("width", m_Width);
    a("height", m_Height);
    a("cornerRadius", m_CornerRadius);
    a("thickness", m_Thickness);
    a("color", m_Color);
    a("gradientTop", m_GradientTop);
    a("gradientBottom", m_GradientBottom);
    a("borderWidth", m_BorderWidth);
    a("borderColor", m_BorderColor);
    a("codepoint", m_Codepoint);
    a("glyphSize", m_GlyphSize);
    a("file", m_File);
    // Kept as authored for circles, rings, glyphs and files; for rounded rectangles Build, which
    // OnLoaded calls, replaces it with a computed one.
    a("border", m_Border);
    a("pixelsPerUnit", m_PixelsPerUnit);
}

namespace {

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Signed distance to the shape's outline in pixels, negative inside; p from the centre.
float shapeDistance(const Sprite& s, glm::vec2 p, glm::vec2 half) {
    switch (s.m_Shape) {
        case Sprite::eShape::Circle:
            return glm::length(p) - std::min(half.x, half.y);
        case Sprite::eShape::Ring: {
            float outer = std::min(half.x, half.y);
            float t = std::clamp(s.m_Thickness, 0.5f, outer);
            // Distance to the ring's middle circle less half the thickness: with outer 32 and t 8
            // that circle has radius 28, and points 32 or 24 from the centre both give 0, the two
            // edges.
            return std::abs(glm::length(p) - (outer - t * 0.5f)) - t * 0.5f;
        }
        default: {
            float r = std::clamp(s.m_CornerRadius, 0.f, std::min(half.x, half.y));
            // q is measured from the centre of the corner arc, with all four corners folded into
            // one. With half 32 and r 16, p (32, 0) gives q (16, -16) and distance 0, while the
            // centre gives q (-16, -16) and -32, the min term supplying the depth.
            glm::vec2 q = glm::abs(p) - (half - glm::vec2(r));
            return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
        }
    }
}

glm::u8vec4 toBytes(glm::vec4 c) {
    // Adding a half and truncating rounds non-negative values exactly like round(), without
    // four library calls per pixel.
    c = glm::clamp(c, glm::vec4(0.f), glm::vec4(1.f)) * 255.f + 0.5f;
    return glm::u8vec4(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b),
                       static_cast<std::uint8_t>(c.a));
}

}  // namespace

engine::Bitmap Sprite::Rasterize(const Sprite& s) {
    int w = std::max(1, s.m_Width), h = std::max(1, s.m_Height);
    engine::Bitmap img(w, h);
    glm::vec2 half(w * 0.5f, h * 0.5f);
    for (int y = 0; y < h; ++y) {
        // Rows run from the top; the gradient runs from the bottom edge (t = 0) to the top.
        float t = 1.f - (y + 0.5f) / h;
        glm::vec4 fill = s.m_Color * glm::mix(s.m_GradientBottom, s.m_GradientTop, t);
        for (int x = 0; x < w; ++x) {
            glm::vec2 p(x + 0.5f - half.x, half.y - (y + 0.5f));
            float d = shapeDistance(s, p, half);
            float coverage = clamp01(0.5f - d);
            glm::vec4 c = fill;
            if (s.m_BorderWidth > 0.f) {
                // The border lies inside the outline: for a width of 4, d of -2 gives 0 and pure
                // border colour, d of -6 gives 1 and pure fill.
                float inner = clamp01(0.5f - (d + s.m_BorderWidth));
                c = glm::mix(s.m_BorderColor, fill, inner);
            }
            // Colour stays put where alpha fades, so filtering never pulls in dark fringes.
            c.a *= coverage;
            img.Set(x, y, toBytes(c));
        }
    }
    return img;
}

void Sprite::loadFile() const {
    std::filesystem::path file(m_File);
    // The path as written is tried first, against the working directory when relative, so a match
    // there wins over one in the asset's folder.
    std::filesystem::path candidates[2] = {file, std::filesystem::path(Path()).parent_path() / file};
    for (const auto& c : candidates) {
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(c.string().c_str(), &w, &h, &n, 4);
        if (!data) continue;
        m_image = engine::Bitmap(w, h);
        std::copy(data, data + static_cast<std::size_t>(w) * h * 4, m_image.pixels.begin());
        stbi_image_free(data);
        return;
    }
    Log::Warning("Sprite {0}: picture {1} could not be read; a white square stands in.", Path(), m_File);
    m_image = engine::Bitmap(4, 4, {255, 255, 255, 255});
}

void Sprite::Build() {
    m_texture = nullptr;
    m_uv = {0.f, 0.f, 1.f, 1.f};
    // The version bump tells users of the sprite's own image that its pixels changed. The old
    // lease is kept, because pack overwrites its slot when the rebuilt picture has the same size.
    ++m_textureVersion;
    if (m_Shape == eShape::RoundedRect) {
        // Corners stay whole when sliced: the border covers the radius and the outline.
        float half = std::min(m_Width, m_Height) * 0.5f;
        // A 128 pixel square with radius 32 gets a border of 33; a 20 pixel side with radius 16 is
        // capped at 10, so opposite borders meet but never overlap.
        float b = std::min(half, std::ceil(std::max(m_CornerRadius, m_BorderWidth)) + 1.f);
        m_Border = glm::vec4(b);
    }
    m_pictureDirty = true;
    m_stale = true;
}

void Sprite::ensurePicture() const {
    if (!m_pictureDirty) return;
    // buildPicture leaves some picture even on failure, so a missing file or glyph is reported
    // once and not tried again until the next Build.
    m_pictureDirty = false;
    buildPicture();
}

glm::vec2 Sprite::PixelSize() const {
    // Shapes know their size from their parameters; glyphs and files must be made to know it.
    bool shape = m_Shape == eShape::RoundedRect || m_Shape == eShape::Circle || m_Shape == eShape::Ring;
    // Uses the same floor of 1 as Rasterize, so the answer matches the later picture without
    // having to make it.
    if (shape && m_pictureDirty) return {static_cast<float>(std::max(1, m_Width)), static_cast<float>(std::max(1, m_Height))};
    ensurePicture();
    return {static_cast<float>(m_image.width), static_cast<float>(m_image.height)};
}

void Sprite::pack() const {
    if (m_texture || (m_lease.Valid() && !m_stale)) return;
    ensurePicture();
    m_stale = false;
    SpriteAtlas& atlas = SpriteAtlas::Shared();
    if (!atlas.Accepts(m_image.width, m_image.height)) {
        m_lease.Reset();
        return;
    }
    if (m_lease.Valid() && m_lease.Atlas() == &atlas && atlas.Update(m_lease.GetSlot(), m_image)) return;
    // Released before Add runs, since Assign would do it only after Add had picked a place; this
    // way the new picture can reuse the old room.
    m_lease.Reset();
    m_lease.Assign(&atlas, atlas.Add(m_image));
}

bool Sprite::InAtlas() const {
    pack();
    return !m_texture && m_lease.Valid();
}

const engine::Bitmap* Sprite::Texture() const {
    pack();
    if (m_texture) return m_texture;
    if (m_lease.Valid()) return m_lease.Atlas()->PageImage(m_lease.GetSlot().page);
    ensurePicture();
    return &m_image;
}

std::uint32_t Sprite::TextureVersion() const {
    pack();
    if (m_texture || !m_lease.Valid()) return m_textureVersion;
    return m_lease.Atlas()->PageVersion(m_lease.GetSlot().page);
}

glm::vec4 Sprite::UvRect() const {
    pack();
    if (m_texture || !m_lease.Valid()) return m_uv;
    return m_lease.Atlas()->UvOf(m_lease.GetSlot());
}

void Sprite::buildPicture() const {
    switch (m_Shape) {
        case eShape::File:
            loadFile();
            return;
        case eShape::Glyph: {
            Font* icons = Font::Icons();
            Font* font = icons && icons->HasCodepoint(static_cast<std::uint32_t>(m_Codepoint)) ? icons : Font::Letters();
            if (!font || !font->HasCodepoint(static_cast<std::uint32_t>(m_Codepoint))) {
                Log::Warning("Sprite {0}: no font has the glyph {1}.", Path(), m_Codepoint);
                m_image = engine::Bitmap(4, 4, {255, 255, 255, 0});
                return;
            }
            const Font::Glyph& g = font->GetGlyph(static_cast<std::uint32_t>(m_Codepoint), m_GlyphSize);
            // The glyph is centred in a square of the pixel size, a white picture with coverage in alpha.
            int side = std::max({m_GlyphSize, g.size.x, g.size.y});
            m_image = engine::Bitmap(side, side, {255, 255, 255, 0});
            // side is at least as large as the glyph both ways, so the offset is never negative: a
            // 40 by 50 glyph in a 64 square starts at (12, 7).
            glm::ivec2 offset = (glm::ivec2(side) - g.size) / 2;
            const engine::Bitmap& atlas = font->Atlas();
            for (int y = 0; y < g.size.y; ++y)
                for (int x = 0; x < g.size.x; ++x) {
                    glm::u8vec4 c = atlas.At(g.atlasPos.x + x, g.atlasPos.y + y);
                    glm::vec4 tint = m_Color;
                    m_image.Set(offset.x + x, offset.y + y, toBytes({tint.r, tint.g, tint.b, tint.a * c.a / 255.f}));
                }
            // The margin was filled with white; it takes the tint's colour at zero alpha so that
            // filtering at the glyph's edge does not blend white in.
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (m_image.At(x, y).a == 0) m_image.Set(x, y, toBytes({m_Color.r, m_Color.g, m_Color.b, 0.f}));
            return;
        }
        default:
            m_image = Rasterize(*this);
            return;
    }
}

// The atlas is kept as a bare pointer and must outlive its use here. version and uv are returned
// unchanged until the next call or Build, so a caller whose texture changes has to call again.
void Sprite::UseAtlas(const engine::Bitmap* atlas, std::uint32_t version, glm::vec4 uv) {
    m_lease.Reset();
    m_stale = false;
    m_texture = atlas;
    m_textureVersion = version;
    m_uv = uv;
}

std::unique_ptr<Sprite> Sprite::RoundedRect(int width, int height, float cornerRadius, glm::vec4 color, float borderWidth,
                                            glm::vec4 borderColor) {
    auto s = std::make_unique<Sprite>();
    s->m_Shape = eShape::RoundedRect;
    s->m_Width = width;
    s->m_Height = height;
    s->m_CornerRadius = cornerRadius;
    s->m_Color = color;
    s->m_BorderWidth = borderWidth;
    s->m_BorderColor = borderColor;
    // Build comes after the fields because it derives the slicing border from them.
    s->Build();
    return s;
}

std::unique_ptr<Sprite> Sprite::Circle(int diameter, glm::vec4 color) {
    auto s = std::make_unique<Sprite>();
    s->m_Shape = eShape::Circle;
    s->m_Width = s->m_Height = diameter;
    s->m_Color = color;
    s->Build();
    return s;
}

std::unique_ptr<Sprite> Sprite::Ring(int diameter, float thickness, glm::vec4 color) {
    auto s = std::make_unique<Sprite>();
    s->m_Shape = eShape::Ring;
    s->m_Width = s->m_Height = diameter;
    s->m_Thickness = thickness;
    s->m_Color = color;
    s->Build();
    return s;
}

std::unique_ptr<Sprite> Sprite::IconGlyph(int codepoint, int pixelSize) {
    auto s = std::make_unique<Sprite>();
    s->m_Shape = eShape::Glyph;
    s->m_Codepoint = codepoint;
    s->m_GlyphSize = pixelSize;
    s->Build();
    return s;
}

}  // namespace engine::ui

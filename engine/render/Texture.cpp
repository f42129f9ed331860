/*
 * Fills a texture's bitmap from a picture file or a drawn pattern, and registers .png and .jpg so
 * that such files load directly as textures. OnLoaded tries the file first and otherwise marks the
 * pattern as pending, which GetBitmap draws on first use. Both routes end in SetBitmap, which
 * clears that mark and raises the version, the sign that the pixels have changed.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/content/Archive.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"

namespace engine {

TT_REGISTER_ASSET(Texture)

namespace {
// Content may name a picture file directly wherever a texture is expected.
std::unique_ptr<Asset> loadPicture(const std::string& path, const std::filesystem::path& file, ContentReport& report) {
    auto t = std::make_unique<Texture>();
    if (!t->LoadFile(file.string())) {
        report.Add(path, "", "the picture cannot be read");
        return nullptr;
    }
    return t;
}
// The variable exists for its initialiser, which registers both loaders during static
// initialisation.
const bool g_pngLoader = [] {
    AssetDatabase::RegisterLoader(".png", loadPicture);
    AssetDatabase::RegisterLoader(".jpg", loadPicture);
    return true;
}();

glm::u8vec4 toBytes(const glm::vec4& c) {
    // Adding 0.5 rounds to nearest, as the conversion truncates: 0.5 becomes 128. Clamping first
    // keeps the result within a byte, with 1 giving 255.5 and so 255.
    glm::vec4 v = glm::clamp(c, 0.f, 1.f) * 255.f + 0.5f;
    return glm::u8vec4(v);
}
}  // namespace

void Texture::SetBitmap(Bitmap image) {
    m_image = std::move(image);
    // A pending pattern must be cancelled, or the next GetBitmap would draw it over this image.
    m_generatePending = false;
    ++m_version;
}

void Texture::Generate() {
    // Limits apply to local copies, leaving the content fields as they were. At least one pixel
    // per side and a count of one also keep the divisions below valid.
    int w = std::clamp(size.x, 1, 4096), h = std::clamp(size.y, 1, 4096);
    int n = std::max(1, count);
    float f = std::clamp(fill, 0.f, 1.f);
    Bitmap img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sampling at pixel centres keeps u and v strictly between 0 and 1, so cell numbers
            // stay below n.
            float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
            float along = vertical ? v : u;
            glm::vec4 c = color;
            switch (pattern) {
                case TexturePattern::Solid:
                    break;
                case TexturePattern::Stripes:
                    // With 4 stripes and fill 0.5, along = 0.3 gives 1.2, whose fraction 0.2 picks
                    // color; along = 0.2 gives 0.8 and color2.
                    c = std::fmod(along * n, 1.f) < f ? color : color2;
                    break;
                case TexturePattern::Checker: {
                    int cx = static_cast<int>(u * n), cy = static_cast<int>(v * n);
                    c = ((cx + cy) & 1) == 0 ? color : color2;
                    break;
                }
                case TexturePattern::Dots: {
                    // Round dots on a grid; the edge is blended over one pixel so they stay smooth.
                    glm::vec2 cell(std::fmod(u * n, 1.f) - 0.5f, std::fmod(v * n, 1.f) - 0.5f);
                    float dist = glm::length(cell);
                    float radius = 0.5f * f;
                    // One pixel measured in cells: 4 dots across 64 pixels give 0.0625. t is 0.5
                    // on the radius and reaches 0 or 1 half a pixel away.
                    float pixel = static_cast<float>(n) / std::min(w, h);
                    float t = std::clamp((radius - dist) / pixel + 0.5f, 0.f, 1.f);
                    c = glm::mix(color2, color, t);
                    break;
                }
                case TexturePattern::Gradient:
                    c = glm::mix(color, color2, along);
                    break;
            }
            img.Set(x, y, toBytes(c));
        }
    SetBitmap(std::move(img));
}

bool Texture::LoadFile(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 forces RGBA output whatever the file holds, matching the four bytes per pixel
    // copied below. A failed read leaves the previous bitmap and version in place.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Texture {0}: cannot read image file {1} ({2})", Path(), path, stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    Bitmap img(w, h);
    std::copy(data, data + static_cast<std::size_t>(w) * h * 4, img.pixels.begin());
    stbi_image_free(data);
    SetBitmap(std::move(img));
    return true;
}

void Texture::Serialize(Archive& a) {
    a("pattern", pattern);
    a("color", color);
    a("color2", color2);
    a("size", size);
    a("count", count);
    a("fill", fill);
    a("vertical", vertical);
    a("nearest", nearest);
    a("file", file);
}

void Texture::OnLoaded() {
    if (!file.empty()) {
        namespace fs = std::filesystem;
        fs::path p(file);
        if (p.is_relative()) {
            // Beside the texture's own file first, then from the content root.
            const AssetDatabase& db = AssetDatabase::Instance();
            // For a texture in folder cars with file red.png, this tries cars/red.png before
            // red.png. The error_code overload makes a failed lookup count as absent instead of
            // throwing.
            fs::path own = db.FullPath((fs::path(Path()).parent_path() / p).generic_string());
            std::error_code ec;
            p = fs::exists(own, ec) ? own : db.FullPath(file);
        }
        if (LoadFile(p.string())) return;
        // A missing picture shows as the pattern colour rather than nothing.
    }
    // The version rises now to mark the old picture as outdated, and again when GetBitmap draws
    // the pattern, so a Version read before GetBitmap can be one behind.
    m_generatePending = true;
    ++m_version;
}

}  // namespace engine

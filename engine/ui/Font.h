#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/Bitmap.h"

namespace engine::ui {

// A TrueType face rasterised on demand into one growing glyph atlas (white, coverage in alpha).
// The two shared faces, letters and icons, are found among the system fonts at run time.
class Font {
public:
    struct Glyph {
        bool present = false;        // the face has this codepoint
        glm::ivec2 size{0};          // bitmap size in pixels
        glm::ivec2 bearing{0};       // left edge and top edge relative to the pen on the baseline
        float advance = 0.f;         // pixels
        glm::ivec2 atlasPos{0};      // top-left of the bitmap in the atlas
    };

    explicit Font(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool Valid() const { return m_face != nullptr; }
    const std::string& Path() const { return m_path; }
    bool HasCodepoint(std::uint32_t codepoint) const;
    // Metrics and glyph of a codepoint at a pixel size; rasterised into the atlas the first time.
    const Glyph& GetGlyph(std::uint32_t codepoint, int pixelSize);
    float Ascender(int pixelSize);
    float Descender(int pixelSize);  // negative: below the baseline
    float LineHeight(int pixelSize);

    const engine::Bitmap& Atlas() const { return m_atlas; }
    // Bumped whenever the atlas pixels change (new glyphs, growth).
    std::uint32_t AtlasVersion() const { return m_atlasVersion; }
    // Atlas coordinates of a glyph: u0, v0 (top), u1, v1 (bottom).
    glm::vec4 UvOf(const Glyph& g) const;

    // Shared faces: bold sans letters and the icon font; null when no usable file exists.
    static Font* Letters();
    static Font* Icons();
    // Finds a font file by name among the usual system font folders; empty when absent.
    static std::string FindFontFile(const std::string& fileName);

private:
    struct Metrics {
        float ascender = 0, descender = 0, height = 0;
    };
    void setPixelSize(int pixelSize);
    bool place(glm::ivec2 size, glm::ivec2& pos);
    const Metrics& metricsFor(int pixelSize);

    std::string m_path;
    void* m_face = nullptr;  // FT_Face
    int m_currentSize = 0;
    engine::Bitmap m_atlas;
    std::uint32_t m_atlasVersion = 1;
    glm::ivec2 m_shelfPos{1, 1};
    int m_shelfHeight = 0;
    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
    std::unordered_map<int, Metrics> m_metrics;
};

}  // namespace engine::ui

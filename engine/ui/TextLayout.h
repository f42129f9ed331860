#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

class Font;

// Breaks a text into lines for a width and places its glyphs, all in pixels at one pixel size.
// Explicit line breaks always break; with word wrap, lines break between words, and a word wider
// than the whole line breaks between characters. Icons come from the icon face when the letter
// face lacks the codepoint.
class TextLayout {
public:
    struct Settings {
        int pixelSize = 32;
        float maxWidth = 0.f;  // pixels; <= 0: no limit
        bool wordWrap = true;
        float lineSpacing = 1.f;
    };
    struct PlacedGlyph {
        Font* font = nullptr;
        std::uint32_t codepoint = 0;
        glm::vec2 pen{0.f};  // baseline position; y = 0 is the first line's baseline, lines go down
        std::size_t line = 0;
    };
    struct Line {
        std::u32string text;
        float width = 0.f;
    };

    std::vector<Line> lines;
    std::vector<PlacedGlyph> glyphs;
    float lineHeight = 0.f;  // pixels between baselines
    float ascender = 0.f;
    float descender = 0.f;   // negative
    // Widest line and the block height from the first line's top to the last line's bottom.
    glm::vec2 Size() const;

    // Lays out `text` with the shared letter and icon faces.
    static TextLayout Build(std::u32string_view text, const Settings& settings);
    static TextLayout Build(std::u32string_view text, const Settings& settings, Font* letters, Font* icons);
    static std::u32string DecodeUtf8(std::string_view utf8);
    static std::string EncodeUtf8(std::u32string_view text);
    // The face that draws a codepoint (letters first, icons for codepoints letters lack).
    static Font* FontFor(std::uint32_t codepoint, Font* letters, Font* icons);
};

}  // namespace engine::ui

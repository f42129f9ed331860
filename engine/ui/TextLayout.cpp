/*
 * Turns UTF-8 into codepoints and back, and breaks codepoints into measured lines with a pen
 * position for every character. Build takes its metrics from the letter face, or from the icon
 * face without one, gathers words into lines, then walks the finished lines to place glyphs.
 * Measuring and placing pick faces through FontFor and use the same advances, so pens agree with
 * line widths.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Font.h"

namespace engine::ui {

glm::vec2 TextLayout::Size() const {
    float w = 0.f;
    for (const auto& l : lines) w = std::max(w, l.width);
    float h = lines.empty() ? 0.f : (lines.size() - 1) * lineHeight + (ascender - descender);
    return {w, h};
}

Font* TextLayout::FontFor(std::uint32_t cp, Font* letters, Font* icons) {
    if (letters && letters->HasCodepoint(cp)) return letters;
    if (icons && icons->HasCodepoint(cp)) return icons;
    return letters ? letters : icons;
}

std::u32string TextLayout::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The last byte of a sequence, at i + extra, must lie inside the string, because the loop
        // below reads s[i + k] without a check.
        if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(U'\uFFFD');  // a broken sequence shows as the replacement character
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload and each following byte adds six bits: E2 82 AC
        // gives 0x2, 0x82, then 0x20AC.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        // After a bad continuation byte only the lead is skipped, so a valid character right
        // behind it is still decoded.
        i += ok ? extra + 1 : 1;
    }
    return out;
}

std::string TextLayout::EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) out.push_back(static_cast<char>(c));
        else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

TextLayout TextLayout::Build(std::u32string_view text, const Settings& settings) {
    return Build(text, settings, Font::Letters(), Font::Icons());
}

TextLayout TextLayout::Build(std::u32string_view text, const Settings& st, Font* letters, Font* icons) {
    TextLayout out;
    int px = std::max(1, st.pixelSize);
    Font* metricsFont = letters ? letters : icons;
    out.ascender = metricsFont ? metricsFont->Ascender(px) : px * 0.8f;
    out.descender = metricsFont ? metricsFont->Descender(px) : -px * 0.2f;
    out.lineHeight = (metricsFont ? metricsFont->LineHeight(px) : px * 1.2f) * st.lineSpacing;

    auto advance = [&](char32_t c) {
        Font* f = FontFor(c, letters, icons);
        return f ? f->GetGlyph(c, px).advance : px * 0.5f;
    };
    // A width of zero or less turns wrapping off, which leaves only explicit line breaks.
    bool wrap = st.wordWrap && st.maxWidth > 0.f;
    // A small tolerance keeps a line that fits exactly from breaking on rounding.
    float limit = st.maxWidth + 0.01f;

    std::vector<Line> lines;
    Line current;
    auto flush = [&] {
        lines.push_back(std::move(current));
        current = Line{};
    };
    auto appendWord = [&](std::u32string_view word, float wordWidth) {
        float space = current.text.empty() ? 0.f : advance(U' ');
        // The separating space is dropped at a wrap. A word wider than the limit also flushes a
        // started line here, so it reaches the next test with an empty one.
        if (wrap && !current.text.empty() && current.width + space + wordWidth > limit) flush(), space = 0.f;
        if (wrap && current.text.empty() && wordWidth > limit) {
            // Longer than a whole line: break between characters.
            for (char32_t c : word) {
                float a = advance(c);
                // The empty check puts at least one character on each line, even when the limit is
                // narrower than that character.
                if (!current.text.empty() && current.width + a > limit) flush();
                current.text.push_back(c);
                current.width += a;
            }
            return;
        }
        if (space > 0.f) {
            current.text.push_back(U' ');
            current.width += space;
        }
        current.text.append(word);
        current.width += wordWidth;
    };

    std::size_t i = 0;
    // Runs one step past the last character to flush the final line, so a text ending in a line
    // break gets an empty last line.
    while (i <= text.size()) {
        if (i == text.size() || text[i] == U'\n') {
            flush();
            ++i;
            if (i > text.size()) break;
            continue;
        }
        // A single space is only skipped, since appendWord puts it back before the next word. For
        // two spaces between words the first is stored here and the second comes from appendWord.
        // Spaces at the start of a line are dropped.
        if (text[i] == U' ') {
            // Runs of spaces beyond the one between words are kept as part of the line.
            if (!current.text.empty() && i + 1 < text.size() && text[i + 1] == U' ') {
                current.text.push_back(U' ');
                current.width += advance(U' ');
            }
            ++i;
            continue;
        }
        std::size_t j = i;
        float w = 0.f;
        while (j < text.size() && text[j] != U' ' && text[j] != U'\n') w += advance(text[j++]);
        appendWord(text.substr(i, j - i), w);
        i = j;
    }
    // The end step flushes one empty line even for an empty text; removing it makes Size() zero.
    if (text.empty()) lines.clear();

    out.lines = std::move(lines);
    for (std::size_t l = 0; l < out.lines.size(); ++l) {
        float x = 0.f;
        for (char32_t c : out.lines[l].text) {
            Font* f = FontFor(c, letters, icons);
            out.glyphs.push_back({f, static_cast<std::uint32_t>(c), {x, -static_cast<float>(l) * out.lineHeight}, l});
            x += f ? f->GetGlyph(c, px).advance : px * 0.5f;
        }
    }
    return out;
}

}  // namespace engine::ui

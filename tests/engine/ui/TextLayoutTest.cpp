/*
 * Checks how text is broken into lines, which font face a glyph comes from and where a Text
 * component's quads land on a canvas. The first tests pass Settings straight to TextLayout::Build
 * and inspect its lines and glyphs; the later ones put a Text in a 1080x1920 scene and read the
 * vertices that BuildCanvas writes to a draw list. Wrap widths are measured with the layout code
 * itself, so the checks do not depend on one font's exact metrics.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiCanvasSystem.h"

using engine::ui::Font;
using engine::ui::Text;
using engine::ui::TextLayout;

namespace {

std::vector<std::string> lineTexts(const TextLayout& l) {
    std::vector<std::string> out;
    for (const auto& line : l.lines) out.push_back(TextLayout::EncodeUtf8(line.text));
    return out;
}

// Wrapping is off, so this is the natural width of the string on one line, which the tests use to
// choose or check a wrap limit.
float widthOf(const std::string& s, int px) {
    TextLayout::Settings st;
    st.pixelSize = px;
    st.wordWrap = false;
    return TextLayout::Build(TextLayout::DecodeUtf8(s), st).Size().x;
}

class UiTextLayout : public testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the tests can assume that
        // the letter face exists.
        if (!Font::Letters()) GTEST_SKIP() << "no DejaVu font on this machine";
    }
};

TEST_F(UiTextLayout, BreaksBetweenWordsWithinTheWidth) {
    const std::string text = "Tap to play the next level and win some coins";
    TextLayout::Settings st;
    st.pixelSize = 32;
    // Just too narrow for "Tap to play the".
    st.maxWidth = widthOf("Tap to play the", 32) - 1.f;
    auto l = TextLayout::Build(TextLayout::DecodeUtf8(text), st);
    auto lines = lineTexts(l);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Tap to play");
    std::string rejoined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_LE(l.lines[i].width, st.maxWidth);
        // Putting back one space per break restores the input only if the layout drops the space
        // at which it breaks.
        rejoined += (i ? " " : "") + lines[i];
        // Greedy: the next line's first word would not have fitted on this one.
        if (i + 1 < lines.size()) {
            // With no space in the next line, find returns npos and substr yields the whole line,
            // which is then its single word.
            std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
            EXPECT_GT(widthOf(lines[i] + " " + next, 32), st.maxWidth) << lines[i];
        }
    }
    EXPECT_EQ(rejoined, text);  // no word split, none lost
    // The first baseline is at 0 and later ones go down, so with three lines the last glyph sits
    // at -2 * lineHeight.
    EXPECT_NEAR(l.glyphs.back().pen.y, -(lines.size() - 1.f) * l.lineHeight, 1e-3f);
}

TEST_F(UiTextLayout, ExplicitBreaksLongWordsAndNoWrap) {
    TextLayout::Settings st;
    st.pixelSize = 32;
    st.maxWidth = 1000.f;
    EXPECT_EQ(lineTexts(TextLayout::Build(U"STAGE\n3", st)), (std::vector<std::string>{"STAGE", "3"}));
    // The extra half unit lets four letters fit but not a fifth, so a ten-letter word with no
    // spaces splits 4 + 4 + 2.
    st.maxWidth = widthOf("ABCD", 32) + 0.5f;
    EXPECT_EQ(lineTexts(TextLayout::Build(U"ABCDEFGHIJ", st)), (std::vector<std::string>{"ABCD", "EFGH", "IJ"}));
    // maxWidth still has the width of ABCD here, so a single line shows that the limit is ignored
    // when wrapping is off.
    st.wordWrap = false;
    EXPECT_EQ(lineTexts(TextLayout::Build(U"one two three four", st)).size(), 1u);
    EXPECT_TRUE(TextLayout::Build(U"", st).lines.empty());
}

TEST_F(UiTextLayout, IconCodepointsComeFromTheIconFace) {
    if (!Font::Icons()) GTEST_SKIP() << "no icon font";
    auto l = TextLayout::Build(TextLayout::DecodeUtf8("\xEF\x80\x85 3"), {});  // U+F005 star
    // The three escaped bytes decode to one codepoint, and the space gets a glyph too, so index 2
    // is the digit.
    ASSERT_EQ(l.glyphs.size(), 3u);
    EXPECT_EQ(l.glyphs[0].codepoint, 0xF005u);
    EXPECT_EQ(l.glyphs[0].font, Font::Icons());
    EXPECT_EQ(l.glyphs[2].font, Font::Letters());
}

TEST_F(UiTextLayout, AlignmentPlacesTheBlockInTheRectAndBestFitShrinks) {
    tt_test::UiTestScene scene({1080, 1920});
    engine::Node* n = scene.Rect("Label", scene.canvasNode, {540, 960}, {600, 200}, false);
    auto* text = n->AddComponent<Text>();
    text->SetText("Level 12");
    text->SetFontSize(60);
    // Rebuilds the canvas on each call, so it sees the latest text settings, and returns the box
    // around all vertices. The label is the only thing drawn, so that is the box of its glyphs.
    auto bounds = [&] {
        engine::UiDrawList list;
        engine::ui::UiCanvasSystem::BuildCanvas(*scene.canvas, list);
        glm::vec2 mn(1e9f), mx(-1e9f);
        for (auto& v : list.vertices) {
            mn = glm::min(mn, v.position);
            mx = glm::max(mx, v.position);
        }
        return engine::ui::UiRect::FromMinMax(mn, mx);
    };
    text->SetAlignment(Text::eAlignment::MiddleCenter);
    EXPECT_NEAR(bounds().Center().x, 540.f, 4.f);
    text->SetAlignment(Text::eAlignment::UpperLeft);
    // The label's rect spans x 240 to 840 and y 860 to 1060 with y pointing up, so the upper-left
    // text must start near 240 and end just below 1060.
    engine::ui::UiRect ul = bounds();
    EXPECT_NEAR(ul.x, 240.f, 8.f);
    EXPECT_LE(ul.y + ul.height, 1060.f + 0.5f);
    EXPECT_GT(ul.y + ul.height, 1030.f);
    text->SetAlignment(Text::eAlignment::LowerRight);
    engine::ui::UiRect lr = bounds();
    EXPECT_NEAR(lr.x + lr.width, 840.f, 8.f);
    EXPECT_GE(lr.y, 860.f - 0.5f);

    text->SetText("A much longer title than fits");
    text->SetWordWrap(false);
    text->SetBestFit(true, 10.f, 80.f);
    float used = 0.f;
    auto layout = text->LayoutFor({0, 0, 600, 200}, 1.f, &used);
    // The range allows sizes up to 80, yet the long title has to drop below the 60 set earlier to
    // fit 600 units on one line.
    EXPECT_LT(used, 60.f);
    EXPECT_LE(layout.Size().x, 600.5f);
    // One size larger would not fit.
    TextLayout::Settings st;
    st.pixelSize = static_cast<int>(used) + 1;
    st.wordWrap = false;
    EXPECT_GT(TextLayout::Build(TextLayout::DecodeUtf8(text->GetText()), st).Size().x, 600.f);
}

TEST_F(UiTextLayout, OutlineDrawsBehindTheLetters) {
    tt_test::UiTestScene scene({1080, 1920});
    engine::Node* n = scene.Rect("Label", scene.canvasNode, {540, 960}, {600, 200}, false);
    auto* text = n->AddComponent<Text>();
    text->SetText("Hi");
    engine::UiDrawList plain;
    engine::ui::UiCanvasSystem::BuildCanvas(*scene.canvas, plain);
    text->SetEffect(Text::eEffect::Outline, {0, 0, 0, 1}, {3, 3});
    engine::UiDrawList outlined;
    engine::ui::UiCanvasSystem::BuildCanvas(*scene.canvas, outlined);
    ASSERT_EQ(plain.vertices.size(), 8u);
    // Two glyphs of four vertices make 8; the outline adds eight copies of them, giving 72.
    // Earlier vertices are drawn first, so the black copies lead and the white letters come last.
    EXPECT_EQ(outlined.vertices.size(), 9 * 8u);
    EXPECT_EQ(outlined.vertices.front().color, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(outlined.vertices.back().color, glm::vec4(1));
}

}  // namespace

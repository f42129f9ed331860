/*
 * Tests when a UI draw list counts as hiding the whole screen, so that the scene behind it need
 * not show. Each case builds a list, and the one test compares CoversScreen() for a 540 by 960
 * screen with the expected answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/UiDrawList.h"

using namespace engine;

namespace {

const glm::vec2 k_Screen{540, 960};

void rect(UiDrawList& list, glm::vec4 r, glm::vec4 color, const Bitmap* texture = nullptr, const glm::vec4* clip = nullptr) {
    // r holds x, y, width and height, so {0, 0, 540, 950} ends 10 units short of the bottom edge.
    const glm::vec2 c[4] = {{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}};
    const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    list.AddQuad(texture, 0, c, uv, color, clip);
}

struct CoverCase {
    const char* name;
    std::function<void(UiDrawList&)> build;
    bool covers;
};

class UiDrawListCover : public ::testing::TestWithParam<CoverCase> {};

const Bitmap k_Picture(2, 2, {0, 0, 0, 255});
// Exactly the size of the screen, so it cuts nothing off; having a clip at all is enough for a no.
const glm::vec4 k_Clip{0, 0, 540, 960};

const CoverCase k_Cases[] = {
    {"BlackOverAll", [](UiDrawList& l) { rect(l, {0, 0, 540, 960}, {0, 0, 0, 1}); }, true},
    {"ScaledAHairInside", [](UiDrawList& l) { rect(l, {0.2f, 0.1f, 539.7f, 959.8f}, {0, 0, 0, 1}); }, true},
    {"LargerThanTheScreen", [](UiDrawList& l) { rect(l, {-20, -20, 600, 1000}, {1, 1, 1, 1}); }, true},
    {"AfterOtherQuadsOfItsColour", [](UiDrawList& l) {
         // The covering quad comes second, so looking at the first quad alone would miss it.
         rect(l, {10, 10, 50, 50}, {0, 0, 0, 1});
         rect(l, {0, 0, 540, 960}, {0, 0, 0, 1});
     }, true},
    {"FadingOut", [](UiDrawList& l) { rect(l, {0, 0, 540, 960}, {0, 0, 0, 0.99f}); }, false},
    {"AStripShort", [](UiDrawList& l) { rect(l, {0, 0, 540, 950}, {0, 0, 0, 1}); }, false},
    {"APicture", [](UiDrawList& l) { rect(l, {0, 0, 540, 960}, {1, 1, 1, 1}, &k_Picture); }, false},
    {"Clipped", [](UiDrawList& l) { rect(l, {0, 0, 540, 960}, {0, 0, 0, 1}, nullptr, &k_Clip); }, false},
    {"TurnedSquareOverTheScreen", [](UiDrawList& l) {
         // A diamond around the screen's centre that does contain all four corners; the answer is
         // still no because its sides are not parallel to the screen's.
         const glm::vec2 c[4] = {{270, -800}, {1300, 480}, {270, 1760}, {-760, 480}};
         const glm::vec2 uv[4] = {};
         l.AddQuad(nullptr, 0, c, uv, {0, 0, 0, 1});
     }, false},
    {"TrianglesOnly", [](UiDrawList& l) {
         // The long side runs where x + y = 2000, beyond the far corner at 540 + 960 = 1500, so
         // this triangle covers the screen too, but only quads count.
         l.AddTriangles(nullptr, 0, {{{0, 0}, {}, {0, 0, 0, 1}}, {{2000, 0}, {}, {0, 0, 0, 1}}, {{0, 2000}, {}, {0, 0, 0, 1}}}, {0, 1, 2});
     }, false},
    {"Nothing", [](UiDrawList&) {}, false},
};

}  // namespace

TEST_P(UiDrawListCover, OnlyAnOpaquePlainRectangleOverTheWholeScreenHidesTheScene) {
    UiDrawList list;
    GetParam().build(list);
    EXPECT_EQ(list.CoversScreen(k_Screen), GetParam().covers);
}

INSTANTIATE_TEST_SUITE_P(Lists, UiDrawListCover, ::testing::ValuesIn(k_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

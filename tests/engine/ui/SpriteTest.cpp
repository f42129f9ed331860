#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"

using engine::ui::Sprite;

namespace {

TEST(UiSprite, CircleIsOpaqueInsideTransparentInTheCornersAndSoftOnTheEdge) {
    auto s = Sprite::Circle(64, {1, 0.5f, 0.25f, 1});
    const engine::Bitmap& img = s->Pixels();
    ASSERT_EQ(img.width, 64);
    EXPECT_EQ(img.At(32, 32).a, 255);
    EXPECT_EQ(img.At(0, 0).a, 0);
    EXPECT_EQ(img.At(63, 63).a, 0);
    EXPECT_EQ(img.At(32, 32).g, 128);
    // Along a row through the centre alpha climbs from 0 to 255 through partial values.
    bool partial = false;
    for (int x = 0; x < 32; ++x) partial = partial || (img.At(x, 32).a > 0 && img.At(x, 32).a < 255);
    EXPECT_TRUE(partial);
    // Transparent pixels keep the colour, so filtering never darkens the rim.
    EXPECT_EQ(img.At(0, 0).r, 255);
}

TEST(UiSprite, RingIsHollowAndRoundedRectKeepsItsCornersOutOfTheSlices) {
    auto ring = Sprite::Ring(100, 10);
    EXPECT_EQ(ring->Pixels().At(50, 50).a, 0);
    EXPECT_EQ(ring->Pixels().At(50, 5).a, 255);
    EXPECT_EQ(ring->Pixels().At(50, 15).a, 0);

    auto rr = Sprite::RoundedRect(96, 64, 20, glm::vec4(1.f), 4.f, {0, 0, 0, 1});
    const engine::Bitmap& img = rr->Pixels();
    EXPECT_EQ(img.At(0, 0).a, 0);     // the rounded corner is cut away
    EXPECT_EQ(img.At(48, 0).a, 255);  // the straight top edge is not
    EXPECT_EQ(img.At(48, 1).r, 0);    // inside the 4-pixel border: border colour
    EXPECT_EQ(img.At(48, 32).r, 255); // the middle: fill colour
    glm::vec4 b = rr->Border();
    EXPECT_GE(b.x, 20.f);
    EXPECT_LE(b.x + b.z, 64.f);
}

TEST(UiSprite, VerticalGradientRunsFromBottomToTop) {
    Sprite s;
    s.m_Shape = Sprite::eShape::RoundedRect;
    s.m_Width = 16;
    s.m_Height = 64;
    s.m_CornerRadius = 0;
    s.m_GradientTop = {1, 1, 1, 1};
    s.m_GradientBottom = {0, 0, 0, 1};
    s.Build();
    EXPECT_GT(s.Pixels().At(8, 1).r, 240);   // row 1 is near the top
    EXPECT_LT(s.Pixels().At(8, 62).r, 15);
}

TEST(UiSprite, IconGlyphRendersTheCodepointCentred) {
    if (!engine::ui::Font::Icons()) GTEST_SKIP() << "no icon font on this machine";
    auto star = Sprite::IconGlyph(0xF005, 64);
    const engine::Bitmap& img = star->Pixels();
    ASSERT_GE(img.width, 64);
    EXPECT_GT(img.At(img.width / 2, img.height / 2).a, 200);  // the star's body
    EXPECT_EQ(img.At(0, 0).a, 0);
}

}  // namespace

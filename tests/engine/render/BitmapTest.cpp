/*
 * Checks bitmap halving against averages worked out separately in double precision, over square,
 * odd and one-pixel-wide sizes. A second test halves repeatedly down to a single pixel and checks
 * the step count and the final colour.
 */
#include <gtest/gtest.h>

#include "engine/render/Bitmap.h"

using namespace engine;

namespace {

// Halves round down but stop at 1: 5 by 3 becomes 2 by 1, and 1 by 6 becomes 1 by 3.
struct HalfSizeCase {
    int width, height;
    int halfWidth, halfHeight;
};

class BitmapHalfSize : public ::testing::TestWithParam<HalfSizeCase> {};

// Every pixel gets its own value, so an average over the wrong block shows.
Bitmap numbered(int w, int h) {
    Bitmap b(w, h);
    // In the 192-wide case x * 10 wraps in a byte (column 26 stores 4). The test averages the
    // stored bytes, so wrapping does no harm.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.Set(x, y, {static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 200, static_cast<std::uint8_t>(255 - x - y)});
    return b;
}

}  // namespace

TEST_P(BitmapHalfSize, EachPixelIsTheRoundedAverageOfTheBlockUnderIt) {
    const HalfSizeCase c = GetParam();
    const Bitmap big = numbered(c.width, c.height);
    const Bitmap half = big.HalfSize();
    ASSERT_EQ(half.width, c.halfWidth);
    ASSERT_EQ(half.height, c.halfHeight);
    ASSERT_EQ(half.pixels.size(), static_cast<std::size_t>(c.halfWidth * c.halfHeight * 4));
    // The blocks tile the big picture: pairs, the last one taking an odd remainder.
    auto from = [](int i, int big) { return big == 1 ? 0 : 2 * i; };
    // With width 5 halved to 2, column 0 covers source columns 0 and 1, and column 1 covers 2 to
    // 4.
    auto to = [](int i, int small, int big) { return i == small - 1 ? big : 2 * i + 2; };
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x) {
            double sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int sy = from(y, c.height); sy < to(y, half.height, c.height); ++sy)
                for (int sx = from(x, c.width); sx < to(x, half.width, c.width); ++sx, ++n)
                    for (int k = 0; k < 4; ++k) sum[k] += big.At(sx, sy)[k];
            const glm::u8vec4 got = half.At(x, y);
            // A tolerance of 0.5 accepts an exact half rounded either way.
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], sum[k] / n, 0.5) << "pixel " << x << "," << y << " channel " << k;
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BitmapHalfSize,
                         ::testing::Values(HalfSizeCase{4, 4, 2, 2}, HalfSizeCase{5, 3, 2, 1}, HalfSizeCase{1, 6, 1, 3},
                                           HalfSizeCase{7, 1, 3, 1}, HalfSizeCase{2, 2, 1, 1}, HalfSizeCase{1, 1, 1, 1},
                                           HalfSizeCase{192, 4, 96, 2}));

TEST(BitmapHalfSizeChain, ReachesOnePixelHoldingTheAverageColour) {
    // A flat picture keeps its colour down the chain; a two-colour one ends at the mean.
    Bitmap b(16, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x) b.Set(x, y, x < 8 ? glm::u8vec4{255, 0, 0, 255} : glm::u8vec4{0, 0, 255, 55});
    int levels = 0;
    while (b.width > 1 || b.height > 1) {
        b = b.HalfSize();
        ++levels;
    }
    // The sizes run 16x4, 8x2, 4x1, 2x1, 1x1, so a side already at 1 stays there while the other
    // shrinks.
    EXPECT_EQ(levels, 4);
    // The two colours first mix in the last step: 255 / 2 = 127.5 rounds up to 128, and alpha is
    // (255 + 55) / 2 = 155.
    EXPECT_EQ(b.At(0, 0), (glm::u8vec4{128, 0, 128, 155}));
    EXPECT_TRUE(Bitmap().HalfSize().Empty());
}

/*
 * Checks how a canvas turns screen size into a scale factor, and how it reports rectangles in its
 * own units. Each test builds a scene of a given size, sets the scaler or the fake platform, then
 * reads the result back through the canvas. No frames are run in between, so a change must show on
 * the next query.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"

using engine::ui::CanvasScaler;

namespace {

// One row: a screen size in pixels, the width/height match and the scale factor that must result.
struct ScalerCase {
    glm::vec2 screen;
    float match;
    float expected;
};

// Reference 1080x1920: width ratio w/1080, height ratio h/1920, blended in log space.
const ScalerCase kCases[] = {
    {{1080, 1920}, 0.f, 1.f},
    {{1080, 1920}, 0.5f, 1.f},
    {{1080, 1920}, 1.f, 1.f},
    {{1536, 2048}, 0.f, 1536.f / 1080.f},
    {{1536, 2048}, 1.f, 2048.f / 1920.f},
    {{1536, 2048}, 0.5f, 1.23168f},  // sqrt(1.42222 * 1.06667)
    {{2048, 1536}, 0.f, 2048.f / 1080.f},
    {{2048, 1536}, 1.f, 1536.f / 1920.f},
    {{2048, 1536}, 0.5f, 1.23168f},  // sqrt(1.89630 * 0.8)
    {{1080, 2340}, 0.f, 1.f},
    {{1080, 2340}, 1.f, 2340.f / 1920.f},
    {{1080, 2340}, 0.5f, 1.10397f},  // sqrt(1 * 1.21875)
};

// A match of 0 takes the width ratio and 1 the height ratio. Between them the factor is
// widthRatio^(1-match) * heightRatio^match, so at 0.5 portrait 1536x2048 and landscape 2048x1536
// agree: both have the same product of sides.
TEST(UiCanvasScaler, MatchBlendsWidthAndHeightInLogSpace) {
    for (const auto& c : kCases) {
        tt_test::UiTestScene scene(glm::ivec2(c.screen));
        scene.scaler->SetReferenceResolution({1080.f, 1920.f});
        scene.scaler->SetMatchWidthOrHeight(c.match);
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(scene.canvas->ScaleFactor(), c.expected, 1e-4f);
        // The canvas in reference units: the matched axis equals the reference exactly.
        engine::ui::UiRect r = scene.canvas->CanvasRect();
        EXPECT_NEAR(r.width * c.expected, c.screen.x, 1e-2f);
        EXPECT_NEAR(r.height * c.expected, c.screen.y, 1e-2f);
        if (c.match == 0.f) {
            EXPECT_NEAR(r.width, 1080.f, 1e-2f);
        }
        if (c.match == 1.f) {
            EXPECT_NEAR(r.height, 1920.f, 1e-2f);
        }
    }
}

TEST(UiCanvasScaler, ConstantPixelSizeIgnoresTheScreenAndFollowsScreenChanges) {
    tt_test::UiTestScene scene({1080, 1920});
    scene.scaler->SetScaleMode(CanvasScaler::eScaleMode::ConstantPixelSize);
    scene.scaler->SetConstantScaleFactor(2.f);
    EXPECT_FLOAT_EQ(scene.canvas->ScaleFactor(), 2.f);
    scene.scaler->SetScaleMode(CanvasScaler::eScaleMode::ScaleWithScreenSize);
    // Both ratios are one half (540/1080 and 960/1920), so 0.5 is expected whatever the match, and
    // the constant factor of 2 must no longer count.
    scene.platform->SetScreenSize({540, 960});
    EXPECT_FLOAT_EQ(scene.canvas->ScaleFactor(), 0.5f);
}

TEST(UiCanvasScaler, SafeAreaIsReportedInCanvasUnits) {
    tt_test::UiTestScene scene({2160, 4680});  // twice 1080x2340: scale 2 with match 0
    scene.platform->SetSafeArea({0.f, 100.f, 2160.f, 4420.f});
    engine::ui::UiRect safe = scene.canvas->SafeAreaRect();
    // Pixels divided by the scale of 2: 100 becomes 50, 2160 becomes 1080 and 4420 becomes 2210.
    EXPECT_FLOAT_EQ(safe.y, 50.f);
    EXPECT_FLOAT_EQ(safe.width, 1080.f);
    EXPECT_FLOAT_EQ(safe.height, 2210.f);
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelStart.h"
#include "tests/game/core/OffscreenGame.h"

namespace {

// One shipped level of each kind (level number) and the phone and tablet shapes (window size).
struct SceneryCase {
    const char* kind;
    int level;
};
const SceneryCase k_Kinds[] = {{"itembox", 1}, {"cartruck", 5}, {"cloth", 7}, {"clothlast", 9}, {"charactercar", 10}};
const glm::ivec2 k_Shapes[] = {{540, 960}, {540, 1170}, {540, 1260}, {768, 1024}};  // 9:16, 9:19.5, 9:21, 3:4

// The shipped main scene in a window of `shape`, at `level`, with play started and `frames` run.
struct LevelOnScreen : tt_test::OffscreenGame {
    bool Open(glm::ivec2 shape, int level, int frames) {
        if (!OpenWindow(shape)) return false;
        engine::Random::Seed(7);
        engine::Prefs::SetInt("LevelSaving", level);
        LoadMainScene();
        runtime.RunFrames(40);
        SDK::Ui::PopupManager::Instance()->GetPopup<SDK::Ui::StartLogic::Popup_LevelStart>()->Close(true);
        SDK::GameManager::Instance()->StartLevel();
        runtime.RunFrames(frames);
        return true;
    }
};

// A level in play drawn offscreen with a clear colour no scenery uses: the screen's bottom rows and its
// left and right edges must all show scenery, never the clear colour. With TT_SCREENS_OUT set, the
// frames are written there as scenery-<kind>-<w>x<h>.png.
class SceneryRenderTest : public ::testing::TestWithParam<std::tuple<SceneryCase, glm::ivec2>> {};

TEST_P(SceneryRenderTest, NoClearColourShowsAtTheBottomOrTheSides) {
    const auto [kind, shape] = GetParam();
    LevelOnScreen game;
    if (!game.Open(shape, kind.level, 90)) GTEST_SKIP() << "no GL context";
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    camera->m_BackgroundColor = {1.f, 0.f, 1.f, 1.f};  // magenta: no scenery is drawn in it
    game.runtime.RunFrames(1);
    const engine::Bitmap frame = game.render->ReadPixels();
    game.WriteWhenAsked(frame, std::string("scenery-") + kind.kind);
    auto isClear = [&](int x, int y) {
        const glm::u8vec4 c = frame.At(x, y);
        return c.r > 240 && c.g < 20 && c.b > 240;
    };
    int clearPixels = 0;
    std::string first;
    auto check = [&](int x, int y) {
        if (!isClear(x, y)) return;
        if (clearPixels++ == 0) first = std::to_string(x) + "," + std::to_string(y);
    };
    // Image rows run top-down: the last rows are the bottom of the screen.
    for (int y = frame.height - 8; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) check(x, y);
    for (int y = 0; y < frame.height; y += 2)
        for (int x : {0, 1, 2, frame.width - 3, frame.width - 2, frame.width - 1}) check(x, y);
    for (int x = 0; x < frame.width; ++x) check(x, 0);
    EXPECT_EQ(clearPixels, 0) << "clear colour shows, first at " << first;
}

// The README's pictures of each kind in play at phone and tablet size, the goal card gone; only
// with TT_SCREENS_OUT set, written there as play-<kind>-<w>x<h>.png.
class SceneryScreenshots : public ::testing::TestWithParam<std::tuple<SceneryCase, glm::ivec2>> {};

TEST_P(SceneryScreenshots, EachKindInPlay) {
    if (!std::getenv("TT_SCREENS_OUT")) GTEST_SKIP() << "pictures only when writing screenshots";
    const auto [kind, shape] = GetParam();
    LevelOnScreen game;
    if (!game.Open(shape, kind.level, 200)) GTEST_SKIP() << "no GL context";
    EXPECT_TRUE(game.WriteWhenAsked(game.render->ReadPixels(), std::string("play-") + kind.kind));
}

INSTANTIATE_TEST_SUITE_P(KindsAtReadmeSizes, SceneryScreenshots,
                         ::testing::Combine(::testing::ValuesIn(k_Kinds), ::testing::Values(glm::ivec2{1080, 1920}, glm::ivec2{1536, 2048})),
                         [](const ::testing::TestParamInfo<std::tuple<SceneryCase, glm::ivec2>>& info) {
                             const glm::ivec2 shape = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).kind) + "_" + std::to_string(shape.x) + "x" + std::to_string(shape.y);
                         });

INSTANTIATE_TEST_SUITE_P(KindsAndShapes, SceneryRenderTest, ::testing::Combine(::testing::ValuesIn(k_Kinds), ::testing::ValuesIn(k_Shapes)),
                         [](const ::testing::TestParamInfo<std::tuple<SceneryCase, glm::ivec2>>& info) {
                             const glm::ivec2 shape = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).kind) + "_" + std::to_string(shape.x) + "x" + std::to_string(shape.y);
                         });

}  // namespace

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/particles/ParticleSimulator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiCanvasSystem.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/GameManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelStart.h"

namespace {

// One shipped level of each kind (level number) and the phone and tablet shapes (window size).
struct SceneryCase {
    const char* kind;
    int level;
};
const SceneryCase k_Kinds[] = {{"itembox", 1}, {"cartruck", 5}, {"cloth", 7}, {"clothlast", 9}, {"charactercar", 10}};
const glm::ivec2 k_Shapes[] = {{540, 960}, {540, 1170}, {540, 1260}, {768, 1024}};  // 9:16, 9:19.5, 9:21, 3:4

// A level in play drawn offscreen with a clear colour no scenery uses: the screen's bottom rows and its
// left and right edges must all show scenery, never the clear colour. With TT_SCREENS_OUT set, the
// frames are written there as scenery-<kind>-<w>x<h>.png.
class SceneryRenderTest : public ::testing::TestWithParam<std::tuple<SceneryCase, glm::ivec2>> {};

TEST_P(SceneryRenderTest, NoClearColourShowsAtTheBottomOrTheSides) {
    const auto [kind, shape] = GetParam();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Log::SetPrinting(false);
    engine::PreferenceStore store;
    engine::Runtime runtime;
    engine::SdlPlatformOptions options;
    options.windowSize = shape;
    options.hidden = true;
    auto* platform = runtime.AddSystem<engine::SdlPlatform>(options);
    if (!platform->HasGraphics()) GTEST_SKIP() << "no GL context";
    runtime.AddSystem<engine::ui::UiEventSystem>();
    engine::PhysicsWorld::Obtain();
    engine::NavigationSystem::Obtain();
    engine::AnimationSystem::Obtain();
    runtime.AddSystem<engine::AudioSystem>(false);
    runtime.AddSystem<engine::TweenManager>();
    runtime.AddSystem<engine::ui::UiCanvasSystem>();
    auto* render = runtime.AddSystem<engine::RenderSystem>(platform);
    runtime.AddSystem<engine::ParticleSimulator>();
    engine::Random::Seed(7);
    engine::Prefs::SetInt("LevelSaving", kind.level);
    engine::Assets::SetRoot(TT_CONTENT_DIR);
    engine::SceneLoader::LoadScene("scenes/main.json", runtime.GetScene());
    runtime.RunFrames(40);
    SDK::Ui::PopupManager::Instance()->GetPopup<SDK::Ui::StartLogic::Popup_LevelStart>()->Close(true);
    SDK::GameManager::Instance()->StartLevel();
    runtime.RunFrames(90);
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const glm::vec4 clear{1.f, 0.f, 1.f, 1.f};  // magenta: no scenery is drawn in it
    camera->m_BackgroundColor = clear;
    runtime.RunFrames(1);
    const engine::Image frame = render->ReadPixels();
    if (const char* dir = std::getenv("TT_SCREENS_OUT"))
        engine::RenderSystem::WritePng(frame, std::string(dir) + "/scenery-" + kind.kind + "-" + std::to_string(shape.x) + "x" +
                                                  std::to_string(shape.y) + ".png");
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
    runtime.ClearScene();
    engine::Assets::SetRoot(".");
}

INSTANTIATE_TEST_SUITE_P(KindsAndShapes, SceneryRenderTest, ::testing::Combine(::testing::ValuesIn(k_Kinds), ::testing::ValuesIn(k_Shapes)),
                         [](const ::testing::TestParamInfo<std::tuple<SceneryCase, glm::ivec2>>& info) {
                             const glm::ivec2 shape = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).kind) + "_" + std::to_string(shape.x) + "x" + std::to_string(shape.y);
                         });

}  // namespace

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Text.h"
#include "game/core/CameraManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameSystems.h"
#include "game/core/LevelManager.h"
#include "game/core/SoundManager.h"
#include "game/ui/GameTransition.h"
#include "game/ui/HudManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelStart.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

// The shipped main scene, loaded headless: every service is there and the first level comes up.
TEST(MainSceneTest, LoadsWithoutProblemsAndShowsTheFirstLevelBehindTheStartScreen) {
    tt_test::CoreTestWorld w;
    SDK::GameSystems::Add(w.runtime, {.uiEvents = false, .physics = false, .walkers = false, .canvases = false, .particles = false});
    auto* audio = w.runtime.Get<engine::AudioSystem>();
    engine::Assets::SetRoot(TT_CONTENT_DIR);
    engine::ContentReport report;
    engine::Log::Capture log;
    auto roots = engine::SceneLoader::LoadScene("scenes/main.json", w.Scene(), report);
    EXPECT_TRUE(report.Empty()) << report.Count() << " problems";
    for (auto& p : report.Problems()) ADD_FAILURE() << p.file << " " << p.jsonPath << ": " << p.message;
    ASSERT_FALSE(roots.empty());
    // Every service came from the scene: none had to be created on demand.
    EXPECT_FALSE(log.Contains("[Singleton] An instance of", engine::LogLevel::Info));
    for (auto& line : log.Lines())
        if (line.text.find("[Singleton] An instance of") != std::string::npos) ADD_FAILURE() << line.text;

    w.runtime.RunFrames(40);
    LevelManager* levels = LevelManager::Instance();
    // The level list is content and grows; what matters is that the first one is up, alone.
    ASSERT_FALSE(levels->Levels().empty());
    Level* first = levels->Levels()[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(levels->CurrentLevel(), first);
    EXPECT_TRUE(first->GetNode()->ActiveSelf());
    for (std::size_t i = 1; i < levels->Levels().size(); ++i)
        EXPECT_FALSE(levels->Levels()[i]->GetNode()->ActiveSelf()) << "level " << i + 1 << " is active too";
    EXPECT_EQ(SDK::GameManager::Instance()->CurrentLevel(), 1);
    auto* start = SDK::Ui::PopupManager::Instance()->GetPopup<SDK::Ui::StartLogic::Popup_LevelStart>();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->GetNode()->ActiveSelf());
    EXPECT_FALSE(SDK::Ui::GameTransition::Instance()->Background()->GetNode()->ActiveSelf());
    // The main camera took the first level's pose through the player camera.
    engine::Node* mainCamera = CameraManager::Instance()->MainCameraNode();
    ASSERT_NE(mainCamera, nullptr);
    EXPECT_NE(CameraManager::Instance()->MainCamera(), nullptr);
    EXPECT_NEAR(glm::distance(mainCamera->Position(), first->CameraData.Position), 0.f, 1e-4f);
    const glm::quat wanted = engine::math::EulerToQuat(first->CameraData.Rotation);
    EXPECT_NEAR(std::abs(glm::dot(mainCamera->Rotation(), wanted)), 1.f, 1e-4f);
    // The soundtrack started on its looping music source.
    EXPECT_TRUE(SDK::SoundManager::Instance()->MusicSource()->IsPlaying());
    EXPECT_FALSE(audio->PlayLog().empty());
    auto* hud = SDK::Ui::HUD::HudManager::Instance();
    ASSERT_NE(hud->LevelDisplay(), nullptr);
    EXPECT_EQ(hud->LevelDisplay()->GetText(), "Level 1");
    EXPECT_FALSE(hud->LevelDisplay()->GetNode()->ActiveSelf());

    SDK::GameManager::Instance()->StartLevel();
    EXPECT_TRUE(hud->LevelDisplay()->GetNode()->ActiveSelf());
    w.runtime.ClearScene();
    engine::Assets::SetRoot(".");
}

}  // namespace

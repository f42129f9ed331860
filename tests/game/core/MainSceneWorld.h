#pragma once
#include <cstdint>

#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/GameSystems.h"
#include "game/core/LevelManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelStart.h"
#include "tests/game/core/CoreTestWorld.h"

namespace tt_test {

// The shipped main scene, headless, with the engine systems the game runs with. The player's
// only way in is the pointer: presses, moves and releases injected into the platform.
// A kind-specific world calls the set-up steps in its own order, so its levels load where it needs.
struct MainSceneWorld : CoreTestWorld {
    int completed = 0;
    int failed = 0;
    engine::EventToken completedToken = 0, failedToken = 0;

    ~MainSceneWorld() {
        SDK::GameManager::onLevelCompleted.Remove(completedToken);
        SDK::GameManager::onLevelFailed.Remove(failedToken);
        runtime.ClearScene();
        engine::Assets::SetRoot(".");
    }

    // Play starts the way the start screen starts it, then `settleFrames` frames run.
    void Start(int settleFrames) {
        if (auto* start = SDK::Ui::PopupManager::Instance()->GetPopup<SDK::Ui::StartLogic::Popup_LevelStart>())
            start->Close(true);
        SDK::GameManager::Instance()->StartLevel();
        runtime.RunFrames(settleFrames);
    }

    void Pointer(engine::PointerEvent::Type type, glm::vec2 at, int pointerId = 0) {
        platform->Inject(engine::PointerEvent{type, pointerId, at});
        runtime.Step();
    }

    // A quick tap of finger `pointerId` on the middle of a UI element (a button).
    void Tap(engine::Component* element, int pointerId = 0) {
        ASSERT_NE(element, nullptr);
        auto* rect = element->GetNode()->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const glm::vec2 at = rect->ScreenRect().Center();
        Pointer(engine::PointerEvent::Type::Down, at, pointerId);
        Pointer(engine::PointerEvent::Type::Up, at, pointerId);
    }

    void Key(engine::Key key) {
        platform->Inject(engine::KeyEvent{engine::KeyEventType::Down, key});
        runtime.Step();
        platform->Inject(engine::KeyEvent{engine::KeyEventType::Up, key});
        runtime.Step();
    }

    void Seconds(float s) { runtime.RunFrames(static_cast<int>(s * 60.f + 0.5f)); }

    // Drags from `from` to `to` over a few frames, as a thumb would.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Pointer(engine::PointerEvent::Type::Down, from);
        for (int i = 1; i <= 8; ++i) Pointer(engine::PointerEvent::Type::Move, from + (to - from) * (i / 8.f));
        Pointer(engine::PointerEvent::Type::Up, to);
    }

    static glm::vec2 Screen(const glm::vec3& world) { return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world)); }

protected:
    // The systems in the game's order, then the seed; `walkers` adds navigation and animation
    // for levels whose characters walk.
    explicit MainSceneWorld(std::uint64_t seed, bool walkers = false) {
        SDK::GameSystems::Add(runtime, {.walkers = walkers});
        engine::Random::Seed(seed);
    }

    void LoadMainScene(engine::ContentReport& report) {
        engine::Assets::SetRoot(TT_CONTENT_DIR);
        engine::SceneLoader::LoadScene("scenes/main.json", Scene(), report);
    }

    static void ExpectNoProblems(const engine::ContentReport& report) {
        for (auto& p : report.Problems()) ADD_FAILURE() << p.file << " " << p.jsonPath << ": " << p.message;
    }

    // Counts wins and losses, then lets the start screen come up.
    // Steps until the level manager shows a level (at most two seconds of frames).
    void RunUntilLevelLoaded() {
        for (int i = 0; i < 120 && !(!LevelManager::IsInstanceNull() && LevelManager::Instance()->CurrentLevel()); ++i) runtime.Step();
    }

    void ListenAndSettle() {
        completedToken = SDK::GameManager::onLevelCompleted.Add([this] { ++completed; });
        failedToken = SDK::GameManager::onLevelFailed.Add([this] { ++failed; });
        // The first level comes once the pools have built what it takes, a holder a frame.
        RunUntilLevelLoaded();
        runtime.RunFrames(38);
    }
};

}  // namespace tt_test

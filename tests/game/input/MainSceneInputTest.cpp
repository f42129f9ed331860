/*
 * Loads the main scene from content and plays it with injected pointer events, a few frames at a
 * time, to check which object a press reaches. While the start popup is open, a tap must not be
 * heard by the listeners on InputManager. Once the popup is closed and the level is running, the
 * same tap must give exactly one down and one up. In between, raycasts at several points check the
 * stacking order that makes this work. The content root is global, so it is set before the load
 * and put back at the end.
 */
#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameSystems.h"
#include "game/input/InputHandler.h"
#include "game/input/InputManager.h"
#include "game/input/JoystickUI.h"
#include "game/input/PlayerInputHandler.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelStart.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

using namespace SDK::InputLogic;

// The shipped main scene, headless: the input path is wired as the game plays it.
TEST(MainSceneInputTest, TheInputSurfaceLiesBeneathEverythingAndPressesReachTheInputManager) {
    tt_test::CoreTestWorld w;
    SDK::GameSystems::Add(w.runtime, {.walkers = false, .canvases = false, .particles = false});
    engine::Assets::SetRoot(TT_CONTENT_DIR);
    engine::ContentReport report;
    auto roots = engine::SceneLoader::LoadScene("scenes/main.json", w.Scene(), report);
    // Each content problem becomes its own non-fatal failure, so a single run lists them all.
    for (auto& p : report.Problems()) ADD_FAILURE() << p.file << " " << p.jsonPath << ": " << p.message;
    w.runtime.RunFrames(40);

    auto* controller = w.Scene().FindFirstActive<DragAndInteract::PlayerInputHandler>();
    ASSERT_NE(controller, nullptr);
    ASSERT_NE(controller->EffectProvider(), nullptr);
    EXPECT_GE(controller->EffectProvider()->Effects().size(), 2u);
    for (auto& tap : controller->EffectProvider()->Effects()) {
        ASSERT_TRUE(tap);
        EXPECT_FALSE(tap->IsActive());
        EXPECT_NE(tap->Effect(), nullptr);
    }
    // The joystick is off in the shipped configuration: its picture switched itself off.
    auto joysticks = w.Scene().FindAll<JoystickUI>(true);
    ASSERT_EQ(joysticks.size(), 1u);
    JoystickUI* joystick = joysticks[0];
    EXPECT_FALSE(joystick->GetNode()->ActiveInHierarchy());

    // The two handlers hold references to these locals while the events are static, so both must
    // be removed before the locals go out of scope.
    int downs = 0, ups = 0;
    auto down = InputManager::OnInputDown.Add([&](glm::vec2) { ++downs; });
    auto up = InputManager::OnInputUp.Add([&](glm::vec2) { ++ups; });
    auto tap = [&](glm::vec2 p) {
        w.platform->Inject({engine::PointerEvent::Type::Down, 0, p});
        w.runtime.RunFrames(2);
        w.platform->Inject({engine::PointerEvent::Type::Up, 0, p});
        w.runtime.RunFrames(2);
    };
    // The start screen lies above the surface and takes the touches on it.
    tap({270, 480});
    EXPECT_EQ(downs, 0);
    SDK::Ui::PopupManager::Instance()->GetPopup<SDK::Ui::StartLogic::Popup_LevelStart>()->Close(true);
    SDK::GameManager::Instance()->StartLevel();
    w.runtime.RunFrames(60);
    // Wherever something else of the canvas lies, the input surface is the lowest target.
    for (glm::vec2 p : {glm::vec2{270, 480}, glm::vec2{30, 30}, glm::vec2{510, 930}, glm::vec2{270, 900}}) {
        auto hits = engine::ui::UiEventSystem::RaycastAll(p);
        ASSERT_FALSE(hits.empty());
        EXPECT_NE(hits.back()->GetComponent<InputHandler>(), nullptr) << p.x << ", " << p.y;
    }
    // Down and up are injected separately here, because the tap helper would have released the
    // pointer before IsInputDown could be read.
    w.platform->Inject({engine::PointerEvent::Type::Down, 0, {270, 480}});
    w.runtime.RunFrames(2);
    EXPECT_TRUE(InputManager::Instance()->IsInputDown());
    w.platform->Inject({engine::PointerEvent::Type::Up, 0, {270, 480}});
    w.runtime.RunFrames(2);
    // Neither counter was reset after the tap on the start screen, so exactly one of each also
    // shows that the first tap's release was not heard.
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(controller->CurrentTarget(), nullptr);
    InputManager::OnInputDown.Remove(down);
    InputManager::OnInputUp.Remove(up);
    w.runtime.ClearScene();
    engine::Assets::SetRoot(".");
}

}  // namespace

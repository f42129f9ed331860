// A way out of every moment through the real input path on the shipped main scene: the pause
// popup, the back key, result popups that act once per opening, and a reset that takes away
// whatever a finger carries.
#include <gtest/gtest.h>

#include "app/autoplay/ClothLevelPlayer.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/input/PlayerInputHandlerBase.h"
#include "game/levels/car_truck/CarMovingLine.h"
#include "game/levels/item_box/Box.h"
#include "game/levels/item_box/BoxHandler.h"
#include "game/levels/item_box/BoxSpot.h"
#include "game/levels/item_box/Item.h"
#include "game/levels/item_box/ItemBoxMatchingLevel.h"
#include "game/levels/item_box/ItemSpawner.h"
#include "game/levels/cloth/BodyPart.h"
#include "game/levels/cloth/ClothMatchingLevel.h"
#include "game/matching/TimerDisplay.h"
#include "game/ui/ButtonPause.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelFailed.h"
#include "game/ui/Popup_LevelFailedWithContinue.h"
#include "game/ui/Popup_LevelStart.h"
#include "game/ui/Popup_Pause.h"
#include "game/ui/Popup_Settings.h"
#include "tests/game/core/MainSceneWorld.h"

namespace {

using namespace SDK::Ui;
using GameplayLogic::Matching::ItemBoxMatching::Item;
using GameplayLogic::Matching::ItemBoxMatching::ItemBoxMatchingLevel;

// The shipped main scene with level `levelNumber` reached; counts loads and starts.
struct WayOutWorld : tt_test::MainSceneWorld {
    int loads = 0, starts = 0, continued = 0;
    engine::EventToken loadToken = 0, startToken = 0, continueToken = 0;

    explicit WayOutWorld(int levelNumber) : MainSceneWorld(4321, true) {
        engine::Prefs::SetInt("LevelSaving", levelNumber);
        engine::ContentReport report;
        LoadMainScene(report);
        ExpectNoProblems(report);
        ListenAndSettle();
        loadToken = SDK::GameManager::onLevelLoaded.Add([this](int) { ++loads; });
        startToken = SDK::GameManager::onLevelStarted.Add([this] { ++starts; });
        continueToken = SDK::GameManager::onLevelContinued.Add([this] { ++continued; });
    }
    ~WayOutWorld() {
        engine::Time::SetTimeScale(1.f);
        SDK::GameManager::onLevelLoaded.Remove(loadToken);
        SDK::GameManager::onLevelStarted.Remove(startToken);
        SDK::GameManager::onLevelContinued.Remove(continueToken);
    }
    void Start() { MainSceneWorld::Start(120); }
    template <class T>
    static T* Popup() { return PopupManager::Instance()->GetPopup<T>(); }
    static bool IsOpen(PopupBase* popup) { return popup && popup->GetNode()->ActiveInHierarchy(); }
    HUD::ButtonPause* PauseButton() { return Scene().FindFirstActive<HUD::ButtonPause>(); }
    Level* CurrentLevel() const { return LevelManager::Instance()->CurrentLevel(); }
};

// The pause button is on the HUD during play only, thumb-sized and inside the screen; it stops the
// game (the level timer too) until resume.
TEST(WayOut, PauseButtonStopsTheGameUntilResume) {
    WayOutWorld w(3);  // item-box level 3 has a two-minute timer
    ASSERT_NE(w.PauseButton(), nullptr);
    EXPECT_FALSE(w.PauseButton()->IsShown()) << "no pause on the start screen";
    w.Start();
    HUD::ButtonPause* button = w.PauseButton();
    ASSERT_TRUE(button->IsShown());
    const engine::ui::UiRect rect = button->GetNode()->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const glm::vec2 screen = glm::vec2(w.platform->ScreenSize());
    EXPECT_GE(rect.Min().x, 0.f);
    EXPECT_GE(rect.Min().y, 0.f);
    EXPECT_LE(rect.Max().x, screen.x);
    EXPECT_LE(rect.Max().y, screen.y);
    EXPECT_GE(rect.width, screen.x * 0.12f) << "a thumb covers it";

    auto* timer = w.Scene().FindFirstActive<GameplayLogic::Matching::TimerDisplay>();
    ASSERT_NE(timer, nullptr);
    w.Tap(button->Button());
    auto* pause = WayOutWorld::Popup<Popup_Pause>();
    ASSERT_TRUE(WayOutWorld::IsOpen(pause));
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    const float left = timer->TimeRemaining();
    w.Seconds(3.f);
    EXPECT_EQ(timer->TimeRemaining(), left) << "the level timer stands still while paused";
    EXPECT_TRUE(pause->ButtonResume()->IsInteractable()) << "its fade runs in real time";
    w.Tap(pause->ButtonResume());
    w.Seconds(0.5f);
    EXPECT_FALSE(WayOutWorld::IsOpen(pause));
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    w.Seconds(1.f);
    EXPECT_LT(timer->TimeRemaining(), left);
    EXPECT_EQ(w.failed + w.completed, 0);
}

// Restart goes straight back into the same level; home returns to its start screen. Either way
// one tap loads once, and a second tap during the fade does nothing.
struct LeaveCase {
    const char* name;
    bool restart;
};
class PauseLeave : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(PauseLeave, ReloadsOnceForADoubleTap) {
    WayOutWorld w(2);
    w.Start();
    w.Tap(w.PauseButton()->Button());
    w.Seconds(0.6f);
    auto* pause = WayOutWorld::Popup<Popup_Pause>();
    engine::ui::Button* button = GetParam().restart ? pause->ButtonRestart() : pause->ButtonHome();
    w.Tap(button);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "the game runs again for the fade";
    w.Seconds(0.1f);
    w.Tap(button);
    w.Seconds(2.f);
    EXPECT_EQ(w.loads, 1);
    EXPECT_EQ(w.CurrentLevel()->GetNode()->Name(), "Item Box 2");
    EXPECT_FALSE(WayOutWorld::IsOpen(pause));
    EXPECT_EQ(w.starts, GetParam().restart ? 2 : 1) << "restart skips the start screen";
    EXPECT_EQ(WayOutWorld::IsOpen(WayOutWorld::Popup<StartLogic::Popup_LevelStart>()), !GetParam().restart);
    EXPECT_EQ(w.PauseButton()->IsShown(), GetParam().restart);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PauseLeave, ::testing::Values(LeaveCase{"Restart", true}, LeaveCase{"Home", false}),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// The back key (Escape) pauses during play, resumes from the pause popup, closes the settings
// panel, and does nothing on the start screen.
TEST(WayOut, BackKeyPausesDuringPlayAndClosesTheTopPopupElsewhere) {
    WayOutWorld w(2);
    auto* start = WayOutWorld::Popup<StartLogic::Popup_LevelStart>();
    ASSERT_TRUE(WayOutWorld::IsOpen(start));
    w.Key(engine::Key::Escape);
    w.Seconds(0.5f);
    EXPECT_TRUE(WayOutWorld::IsOpen(start)) << "the start screen stays";
    EXPECT_FALSE(WayOutWorld::IsOpen(WayOutWorld::Popup<Popup_Pause>()));

    auto* settings = WayOutWorld::Popup<Settings::Popup_Settings>();
    settings->Open();
    w.Seconds(0.5f);
    ASSERT_TRUE(WayOutWorld::IsOpen(settings));
    w.Key(engine::Key::Escape);
    w.Seconds(0.6f);
    EXPECT_FALSE(WayOutWorld::IsOpen(settings));
    EXPECT_TRUE(WayOutWorld::IsOpen(start));

    w.Start();
    w.Key(engine::Key::Escape);
    auto* pause = WayOutWorld::Popup<Popup_Pause>();
    EXPECT_TRUE(WayOutWorld::IsOpen(pause));
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    w.Seconds(0.6f);
    w.Key(engine::Key::Escape);
    w.Seconds(0.6f);
    EXPECT_FALSE(WayOutWorld::IsOpen(pause));
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);

    // On the failure popup back goes home.
    SDK::GameManager::Instance()->LevelFailed();
    w.Seconds(0.7f);
    ASSERT_TRUE(WayOutWorld::IsOpen(WayOutWorld::Popup<Popup_LevelFailed>()));
    EXPECT_FALSE(w.PauseButton()->IsShown());
    w.Key(engine::Key::Escape);
    w.Key(engine::Key::Escape);
    w.Seconds(2.f);
    EXPECT_EQ(w.loads, 1);
    EXPECT_TRUE(WayOutWorld::IsOpen(start));
}

// The failure popup's restart tapped twice, once during its opening fade and once just after it:
// one reload, one start, and on a lane level the lanes stop spawning when the level ends again.
class FailRestartTwice : public ::testing::TestWithParam<int> {};

TEST_P(FailRestartTwice, ReloadsOnceAndLeavesOneSpawningChain) {
    WayOutWorld w(GetParam());
    w.Start();
    SDK::GameManager::Instance()->LevelFailed();
    auto* fail = WayOutWorld::Popup<Popup_LevelFailed>();
    ASSERT_TRUE(WayOutWorld::IsOpen(fail));
    // Late in the 0.5 s opening fade, then just after it, while the black fade (0.35 s) still runs.
    w.Seconds(0.3f);
    w.Tap(fail->TapToRestart());
    w.Seconds(0.2f);
    w.Tap(fail->TapToRestart());
    w.Seconds(3.f);
    EXPECT_EQ(w.loads, 1);
    EXPECT_EQ(w.starts, 2) << "the first start and one restart";
    EXPECT_FALSE(WayOutWorld::IsOpen(fail));
    // The level ends once more: nothing keeps spawning afterwards.
    SDK::GameManager::Instance()->LevelFailed();
    w.Seconds(3.f);
    for (auto* line : w.CurrentLevel()->GetNode()->GetComponentsInChildren<GameplayLogic::Matching::CarTruckMatching::CarMovingLine>())
        EXPECT_FALSE(line->IsSpawning());
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, FailRestartTwice, ::testing::Values(1, 6));

// Continue tapped a moment before the countdown's end wins: the plain failure popup never opens.
TEST(WayOut, ContinueJustBeforeTheCountdownEndsWins) {
    WayOutWorld w(2);
    w.Start();
    auto* withContinue = WayOutWorld::Popup<Popup_LevelFailedWithContinue>();
    ASSERT_NE(withContinue, nullptr);
    withContinue->Open();
    w.Seconds(0.5f + 5.4f);  // the fade, then the countdown to 0.1 s before it runs out
    ASSERT_TRUE(WayOutWorld::IsOpen(withContinue));
    w.Tap(withContinue->ButtonContinue());
    w.Seconds(2.f);
    EXPECT_EQ(w.continued, 1);
    EXPECT_FALSE(WayOutWorld::IsOpen(withContinue));
    EXPECT_FALSE(WayOutWorld::IsOpen(WayOutWorld::Popup<Popup_LevelFailed>()));
}

// An item carried by one finger while a second finger restarts from the pause popup goes home
// and off the overlay layer; the first finger does nothing when it lifts over the new box.
TEST(WayOut, ResetReleasesTheCarriedItemAndIgnoresItsFinger) {
    WayOutWorld w(1);
    w.Start();
    auto* level = dynamic_cast<ItemBoxMatchingLevel*>(w.CurrentLevel());
    ASSERT_NE(level, nullptr);
    Item* carried = nullptr;
    glm::vec2 press{0.f};
    for (const auto& handle : level->GetItemSpawner()->Items()) {
        if (!handle) continue;
        press = tt_test::MainSceneWorld::Screen(handle->GetNode()->Position());
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(engine::Camera::Main()->ScreenPointToRay(press), hit, 100.f, 1u << 8) &&
            hit.collider->GetNode() == handle->GetNode()) {
            carried = handle.Get();
            break;
        }
    }
    ASSERT_NE(carried, nullptr);
    w.Pointer(engine::PointerEvent::Type::Down, press);
    w.Pointer(engine::PointerEvent::Type::Move, press + glm::vec2(0.f, -40.f));
    auto* input = w.Scene().FindFirstActive<SDK::InputLogic::DragAndInteract::PlayerInputHandlerBase>();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->CurrentTarget(), nullptr);
    w.Tap(w.PauseButton()->Button(), 1);
    w.Seconds(0.6f);
    w.Tap(WayOutWorld::Popup<Popup_Pause>()->ButtonRestart(), 1);
    w.Seconds(1.5f);
    ASSERT_EQ(w.starts, 2);
    EXPECT_EQ(input->CurrentTarget(), nullptr);
    EXPECT_TRUE(input->IsIgnoringUntilUp());
    for (const auto& handle : level->GetItemSpawner()->Items())
        if (handle) {
            EXPECT_NE(handle->GetNode()->Layer(), 9) << "nothing is left on the overlay layer";
        }
    auto* box = level->GetBoxHandler()->CurrentBox();
    ASSERT_NE(box, nullptr);
    const glm::vec2 overBox = tt_test::MainSceneWorld::Screen(box->GetNode()->Position());
    w.Pointer(engine::PointerEvent::Type::Move, overBox);
    w.Pointer(engine::PointerEvent::Type::Up, overBox);
    w.Seconds(0.5f);
    EXPECT_EQ(box->MatchingConfig(), nullptr) << "nothing was dropped into the new box";
    EXPECT_FALSE(input->IsIgnoringUntilUp());
}

}  // namespace

// Between the moment a level's result is known and its win or failure popup, neither the pause
// button nor the back key pauses it, so no restart can throw away a win already earned.
struct DecidedCase {
    const char* name;
    int level;
    bool win;
};
class PauseOnceDecided : public ::testing::TestWithParam<DecidedCase> {};

TEST_P(PauseOnceDecided, IsRefusedUntilTheResultPopupShows) {
    using namespace GameplayLogic::Matching::ClothMatching;
    WayOutWorld w(GetParam().level);
    int decided = 0;
    const engine::EventToken token = SDK::GameManager::onLevelDecided.Add([&] { ++decided; });
    w.Start();
    ASSERT_TRUE(w.PauseButton()->IsShown());
    if (GetParam().win) {
        auto* level = dynamic_cast<ClothMatchingLevel*>(w.CurrentLevel());
        ASSERT_NE(level, nullptr);
        BodyPart* from = nullptr;
        BodyPart* onto = nullptr;
        for (int swaps = 0; !decided && swaps < 30 && app::ClothLevelPlayer::NextSwap(*level, from, onto); ++swaps) {
            from->Grab();
            from->SetPosition(onto->GetNode()->Position());
            onto->Receive(from);
            w.runtime.RunFrames(2);
        }
    } else {
        // The level is left alone until its timer runs out.
        for (int frame = 0; !decided && frame < 200 * 60; ++frame) w.runtime.RunFrames(1);
    }
    ASSERT_EQ(decided, 1);
    ASSERT_EQ(w.completed + w.failed, 0) << "the result popup follows after a short show";
    EXPECT_FALSE(w.PauseButton()->IsShown());
    w.Tap(w.PauseButton()->Button());
    w.Key(engine::Key::Escape);
    w.Seconds(0.3f);
    EXPECT_FALSE(WayOutWorld::IsOpen(WayOutWorld::Popup<Popup_Pause>()));
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    w.Seconds(2.5f);
    EXPECT_EQ(w.completed, GetParam().win ? 1 : 0);
    EXPECT_EQ(w.failed, GetParam().win ? 0 : 1);
    EXPECT_EQ(w.loads, 0);
    if (GetParam().win) {
        EXPECT_EQ(engine::Prefs::GetInt("LevelSaving", 0), GetParam().level + 1);
    }
    SDK::GameManager::onLevelDecided.Remove(token);
}

INSTANTIATE_TEST_SUITE_P(Results, PauseOnceDecided,
                         ::testing::Values(DecidedCase{"ClothWin", 7, true}, DecidedCase{"TimeRunOut", 4, false}),
                         [](const ::testing::TestParamInfo<DecidedCase>& info) { return std::string(info.param.name); });

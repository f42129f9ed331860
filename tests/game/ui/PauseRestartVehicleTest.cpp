// Restart or Home from the pause popup just after a vehicle filled: the reloaded vehicle level
// still has a car or truck to fill and the built-in player wins it, all through pointer events.
#include <gtest/gtest.h>

#include <memory>

#include "app/autoplay/AutoplayFinger.h"
#include "app/autoplay/LevelPlayer.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/levels/vehicles/VehicleHandlerBase.h"
#include "game/ui/ButtonPause.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelStart.h"
#include "game/ui/Popup_Pause.h"
#include "tests/game/core/MainSceneWorld.h"

namespace {

using GameplayLogic::Matching::VehicleReceiverLogic::VehicleHandlerBase;
using SDK::Ui::Popup_Pause;
using SDK::Ui::StartLogic::Popup_LevelStart;

struct PauseWorld : tt_test::MainSceneWorld {
    explicit PauseWorld(int levelNumber) : MainSceneWorld(77, true) {
        engine::Prefs::SetInt("LevelSaving", levelNumber);
        engine::ContentReport report;
        LoadMainScene(report);
        ExpectNoProblems(report);
        ListenAndSettle();
    }
    ~PauseWorld() { engine::Time::SetTimeScale(1.f); }

    Level* CurrentLevel() const { return LevelManager::Instance()->CurrentLevel(); }
    VehicleHandlerBase* Vehicles() const {
        Level* level = CurrentLevel();
        return level ? level->GetNode()->GetComponentInChildren<VehicleHandlerBase>(false) : nullptr;
    }
    static bool IsOpen(SDK::Ui::PopupBase* popup) { return popup && popup->GetNode()->ActiveInHierarchy(); }
    template <class T>
    static T* Popup() { return SDK::Ui::PopupManager::Instance()->GetPopup<T>(); }

    // The built-in player plays frame by frame until `done` or `seconds` of play pass.
    template <class F>
    bool PlayUntil(F done, float seconds) {
        Level* level = CurrentLevel();
        if (!level) return false;
        std::unique_ptr<app::LevelPlayer> player = app::LevelPlayer::ForLevel(*level);
        if (!player) return false;
        for (int frame = 0; frame < static_cast<int>(seconds * 60.f); ++frame) {
            if (done()) return true;
            if (!finger.Busy()) player->Play(*level, finger);
            finger.Step(*platform);
            runtime.Step();
        }
        return done();
    }

    app::AutoplayFinger finger;
};

struct Case {
    const char* name;
    int level;
    bool restart;
};
class PauseRestartVehicle : public ::testing::TestWithParam<Case> {};

TEST_P(PauseRestartVehicle, TheReloadedLevelStillHasAVehicleToFillAndIsWon) {
    const Case& c = GetParam();
    PauseWorld w(c.level);
    w.Start(120);
    ASSERT_NE(w.Vehicles(), nullptr) << "level " << c.level << " has vehicles";
    ASSERT_TRUE(w.PlayUntil([&] { return w.Vehicles()->CompletedCarsAmount() >= 1; }, 90.f))
        << "the first vehicle fills";
    w.finger.Abort(*w.platform);
    // Paused while the full vehicle waits to drive off; left once its engine has started.
    w.Tap(w.Scene().FindFirstActive<SDK::Ui::HUD::ButtonPause>()->Button());
    auto* pause = PauseWorld::Popup<Popup_Pause>();
    ASSERT_TRUE(PauseWorld::IsOpen(pause));
    w.Seconds(1.2f);
    w.Tap(c.restart ? pause->ButtonRestart() : pause->ButtonHome());
    if (c.restart) {
        w.Seconds(3.f);
    } else {
        // Play is tapped as soon as the start screen takes it, while the old vehicle's waits could still run.
        auto* start = PauseWorld::Popup<Popup_LevelStart>();
        for (int frame = 0; frame < 300 && !(PauseWorld::IsOpen(start) && start->ButtonPlay()->IsInteractable()); ++frame)
            w.runtime.Step();
        ASSERT_TRUE(PauseWorld::IsOpen(start));
        w.Tap(start->ButtonPlay());
        w.Seconds(2.f);
    }
    ASSERT_EQ(w.failed + w.completed, 0);
    ASSERT_NE(w.Vehicles(), nullptr);
    EXPECT_EQ(w.Vehicles()->CompletedCarsAmount(), 0) << "the level starts over";
    EXPECT_TRUE(w.Vehicles()->CanStillBeWon());
    EXPECT_TRUE(w.PlayUntil([&] { return w.completed + w.failed > 0; }, 120.f)) << "the level ends";
    EXPECT_EQ(w.completed, 1);
    EXPECT_EQ(w.failed, 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedVehicleLevels, PauseRestartVehicle,
                         ::testing::Values(Case{"TrucksRestart", 5, true}, Case{"TrucksHome", 5, false},
                                           Case{"CarsRestart", 10, true}, Case{"CarsHome", 10, false},
                                           Case{"CarsOfLevel12Restart", 12, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"

#include "tests/game/core/GameFlowWorld.h"

namespace {

using tt_test::CoreTestWorld;

// Counts the hooks; the base protocol otherwise.
class CountingPopup : public SDK::Ui::PopupBase {
public:
    int opened = 0, closed = 0;

protected:
    void onEndOpeningAnimation() override { ++opened; }
    void onEndClosingAnimation() override { ++closed; }
};

// A failure popup with more to offer: shares the base but is not the plain failure popup.
class ContinuePopup : public SDK::Ui::Popup_LevelFailed {};

struct PopupWorld : CoreTestWorld {
    CountingPopup* popup = nullptr;
    PopupWorld() {
        runtime.AddSystem<engine::TweenManager>();
        popup = tt_test::GameFlowWorld::addPopup<CountingPopup>(Root("Canvas"), "Popup");
    }
    engine::ui::CanvasGroup* group() { return popup->CanvasGroup(); }
};

TEST(PopupBaseTest, OpenFadesInThenRunsTheHookAndRepeatsAreIgnored) {
    PopupWorld w;
    ASSERT_NE(w.group(), nullptr);
    w.popup->Open();
    EXPECT_TRUE(w.popup->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(w.group()->Alpha(), 0.f);
    EXPECT_TRUE(w.group()->Interactable());
    w.popup->Open();
    w.runtime.RunFrames(15);  // 0.25 s into the 0.5 s fade
    EXPECT_GT(w.group()->Alpha(), 0.f);
    EXPECT_LT(w.group()->Alpha(), 1.f);
    EXPECT_EQ(w.popup->opened, 0);
    w.runtime.RunFrames(20);
    EXPECT_FLOAT_EQ(w.group()->Alpha(), 1.f);
    EXPECT_EQ(w.popup->opened, 1);
    w.popup->Open();
    w.runtime.RunFrames(40);
    EXPECT_EQ(w.popup->opened, 1);
}

TEST(PopupBaseTest, AnimatedCloseStaysInteractableWhileFadingAndClosedRepeatsAreIgnored) {
    PopupWorld w;
    w.popup->Close(false);
    w.popup->Close(true);
    w.runtime.RunFrames(30);
    EXPECT_EQ(w.popup->closed, 0);
    w.popup->Open();
    w.runtime.RunFrames(35);
    w.popup->Close(false);
    w.runtime.RunFrames(9);  // 0.15 s into the 0.3 s fade
    EXPECT_TRUE(w.popup->GetNode()->ActiveSelf());
    EXPECT_TRUE(w.group()->Interactable());
    w.runtime.RunFrames(15);
    EXPECT_FALSE(w.popup->GetNode()->ActiveSelf());
    EXPECT_FALSE(w.group()->Interactable());
    EXPECT_EQ(w.popup->closed, 1);
}

// The opening hook arms buttons: a popup closed during its fade must not wake up again.
TEST(PopupBaseTest, InstantCloseDuringTheOpeningFadeHidesAtOnceAndTheOpeningHookNeverRuns) {
    PopupWorld w;
    w.popup->Open();
    w.runtime.RunFrames(10);
    w.popup->Close(true);
    EXPECT_FALSE(w.popup->GetNode()->ActiveSelf());
    EXPECT_FALSE(w.group()->Interactable());
    EXPECT_EQ(w.popup->closed, 1);
    EXPECT_EQ(w.popup->opened, 0);
    w.runtime.RunFrames(30);
    EXPECT_EQ(w.popup->opened, 0);
    // Opened again, it wakes at the end of that opening's fade.
    w.popup->Open();
    w.runtime.RunFrames(40);
    EXPECT_EQ(w.popup->opened, 1);
}

TEST(PopupManagerTest, LookupMatchesTheExactTypeOnlyAndReportsAMiss) {
    CoreTestWorld w;
    w.runtime.AddSystem<engine::TweenManager>();
    auto root = std::make_unique<engine::Node>("PopupManager");
    auto* manager = root->AddComponent<SDK::Ui::PopupManager>();
    auto* withContinue = tt_test::GameFlowWorld::addPopup<ContinuePopup>(root.get(), "Continue");
    auto* plain = tt_test::GameFlowWorld::addPopup<SDK::Ui::Popup_LevelFailed>(root.get(), "Failed");
    manager->setRefs();
    w.Scene().Adopt(std::move(root));
    EXPECT_EQ(manager->Popups().size(), 2u);
    EXPECT_EQ(manager->GetPopup<SDK::Ui::Popup_LevelFailed>(), plain);
    EXPECT_EQ(manager->GetPopup<ContinuePopup>(), withContinue);
    engine::Log::Capture log;
    EXPECT_EQ(manager->GetPopup<SDK::Ui::Popup_LevelWin>(), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "There isn't SDK::Ui::Popup_LevelWin!");
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    manager->Open<SDK::Ui::Popup_LevelFailed>();
    EXPECT_TRUE(plain->GetNode()->ActiveSelf());
    EXPECT_FALSE(withContinue->GetNode()->ActiveSelf());
    manager->CloseInstant<SDK::Ui::Popup_LevelFailed>();
    EXPECT_FALSE(plain->GetNode()->ActiveSelf());
}

TEST(PopupManagerTest, ResetClosesEveryPopupInstantlyAndALoadOpensTheStartScreen) {
    tt_test::GameFlowWorld w(2, false);
    w.win->Open();
    w.fail->Open();
    SDK::GameManager::onGameReset.Invoke();
    EXPECT_FALSE(w.win->GetNode()->ActiveSelf());
    EXPECT_FALSE(w.fail->GetNode()->ActiveSelf());
    SDK::GameManager::onLevelLoaded.Invoke(7);
    EXPECT_TRUE(w.start->GetNode()->ActiveSelf());
}

TEST(GameTransitionTest, TransitionWithoutAnEndActionStillFadesInAndOut) {
    tt_test::GameFlowWorld w(1, false);
    // The game manager made it black when created; the start-up fade clears it.
    w.transition->DoStartTransition();
    w.frames(25);
    ASSERT_FALSE(w.black->GetNode()->ActiveSelf());
    w.transition->DoTransition();
    EXPECT_TRUE(w.black->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(w.black->Alpha(), 0.f);
    float peak = 0.f;
    int framesToPeak = 0;
    for (int i = 0; i < 30; ++i) {
        w.frames(1);
        if (w.black->Alpha() > peak) {
            peak = w.black->Alpha();
            framesToPeak = i + 1;
        }
    }
    EXPECT_FLOAT_EQ(peak, 1.f);
    EXPECT_NEAR(framesToPeak, 21, 1);  // 0.35 s at 1/60 s a frame
    w.frames(16);
    EXPECT_FALSE(w.black->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(w.black->Alpha(), 0.f);
    // Colour channels stay as authored; only alpha moves.
    EXPECT_EQ(glm::vec3(w.black->Color()), glm::vec3(0.f));
}

TEST(GameTransitionTest, EndActionRunsUnderTheFullyBlackScreen) {
    tt_test::GameFlowWorld w(1, false);
    w.frames(40);
    float alphaAtEnd = -1.f;
    w.transition->DoTransition([&] { alphaAtEnd = w.black->Alpha(); });
    w.frames(30);
    EXPECT_FLOAT_EQ(alphaAtEnd, 1.f);
}

// The fades use the tween library's default ease (out-quad: three quarters of the way at half
// the time, where a linear fade would be at half) and run on game time like every tween.
TEST(FadeTimingTest, PopupAndTransitionFadesEaseOutQuadOnGameTime) {
    const auto framesToThreeQuarters = [](tt_test::GameFlowWorld& w, const std::function<float()>& alpha) {
        for (int frame = 1; frame <= 120; ++frame) {
            w.frames(1);
            if (alpha() >= 0.75f) return frame;
        }
        return -1;
    };
    {
        tt_test::GameFlowWorld w(1, false);
        w.win->Open();
        // 0.25 s of the 0.5 s opening fade is 15 frames; linear would need 23.
        EXPECT_NEAR(framesToThreeQuarters(w, [&] { return w.win->CanvasGroup()->Alpha(); }), 15, 1);
    }
    {
        tt_test::GameFlowWorld w(1, false);
        w.frames(40);
        w.transition->DoTransition();
        // Half of 0.35 s is 10.5 frames; linear would need 16.
        EXPECT_NEAR(framesToThreeQuarters(w, [&] { return w.black->Alpha(); }), 11, 1);
    }
    {
        tt_test::GameFlowWorld w(1, false);
        w.frames(40);
        engine::Time::SetTimeScale(0.5f);
        w.transition->DoTransition();
        const int slowed = framesToThreeQuarters(w, [&] { return w.black->Alpha(); });
        engine::Time::SetTimeScale(1.f);
        EXPECT_NEAR(slowed, 21, 1);
    }
}

}  // namespace

/*
 * Plays out how a level ends, by win or by time-out, with the real countdown and counter displays
 * but no real level. Raising the static level events stands in for the game flow, and frames are
 * then run in simulated seconds while listeners count completions, failures and time-outs.
 * Displays must be listening before the handler is enabled, since enabling it is what gives the
 * counter its amount and icon. A display turns visible only at the level start that follows.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/Level.h"
#include "game/matching/AmountDisplay.h"
#include "game/matching/MatchingReceiverHandlerBase.h"
#include "game/matching/TimerDisplay.h"
#include "tests/game/core/GameFlowWorld.h"

namespace {

using GameplayLogic::Matching::AmountDisplay;
using GameplayLogic::Matching::MatchingReceiverHandlerBase;
using GameplayLogic::Matching::TimerDisplay;

// Opens the base class's win and count steps to the tests, so an outcome can be decided at an
// exact moment without any receivers or items.
class TestHandler : public MatchingReceiverHandlerBase {
public:
    engine::ui::Sprite* icon = nullptr;
    // Set this before the handler is enabled; a later change does not reach the counter until the
    // next enabling.
    int amount = 5;
    engine::ui::Sprite* m_Icon() const override { return icon; }
    int WinAmount() const override { return amount; }
    void win(float delay) { onWinCondition(delay); }
    void update() { updateAmount(); }
};

// The game flow services, a handler, and both displays laid out as on the main canvas:
// Display / Visual (inactive) / TextDisplay (+ Icon for the counter).
struct LevelOutcomeTest : ::testing::Test {
    tt_test::GameFlowWorld w{1, false};
    TestHandler* handler = nullptr;
    TimerDisplay* timer = nullptr;
    AmountDisplay* counter = nullptr;
    int completed = 0, failed = 0, runOuts = 0;
    // The events are static and outlive the fixture, so the tokens are kept to take the listeners
    // off again.
    engine::EventToken tc = 0, tf = 0, tr = 0;

    LevelOutcomeTest() {
        engine::Node* hud = w.Root("Hud");
        timer = display<TimerDisplay>(hud, "Timer", false);
        counter = display<AmountDisplay>(hud, "Counter", true);
        engine::Node* handlerNode = w.Root("Handler");
        // Inactive before the component is added, so the handler is first enabled in showLevel,
        // when both displays are already listening.
        handlerNode->SetActive(false);
        handler = handlerNode->AddComponent<TestHandler>();
        tc = SDK::GameManager::onLevelCompleted.Add([this] { ++completed; });
        tf = SDK::GameManager::onLevelFailed.Add([this] { ++failed; });
        tr = TimerDisplay::onTimeRunOut.Add([this] { ++runOuts; });
    }
    // The listeners capture this fixture and the time scale is global; either one left behind
    // would leak into the next test.
    ~LevelOutcomeTest() override {
        SDK::GameManager::onLevelCompleted.Remove(tc);
        SDK::GameManager::onLevelFailed.Remove(tf);
        TimerDisplay::onTimeRunOut.Remove(tr);
        engine::Time::SetTimeScale(1.f);
    }

    // Builds the display while its node is inactive, so its references are set before it is first
    // enabled.
    template <class D>
    D* display(engine::Node* parent, const char* name, bool icon) {
        engine::Node* node = parent->CreateChild(name);
        node->SetActive(false);
        D* d = node->AddComponent<D>();
        engine::Node* visual = node->CreateChild("Visual");
        visual->CreateChild("TextDisplay")->AddComponent<engine::ui::Text>();
        if (icon) visual->CreateChild("Icon")->AddComponent<engine::ui::Image>();
        visual->SetActive(false);
        d->setRefs();
        node->SetActive(true);
        return d;
    }
    // The playing time goes out first, then the handler is enabled, which resets the counter to
    // zero of the needed amount.
    void showLevel(float playingTime) {
        Level::onShown.Invoke(playingTime);
        handler->GetNode()->SetActive(true);
    }
    std::string timerText() const { return timer->TextDisplay()->GetText(); }
    // Any colour other than opaque white counts as red.
    bool timerRed() const { return timer->TextDisplay()->Color() != glm::vec4(1.f); }
    bool visible(const GameplayLogic::Matching::LevelDisplayBase* d) const { return d->Visual()->ActiveInHierarchy(); }
    // Runs 60 frames per second; adding 0.5 rounds to the nearest frame, so a product such as
    // 65.9999 still gives 66 frames.
    void seconds(float s) { w.frames(static_cast<int>(s * 60.f + 0.5f)); }
};

// The win is decided at 2.5 s and due at 4.5 s, the time-out comes at 3 s. A failure one second
// after the time-out would land at 4 s, ahead of the win, so this shows that the first decision
// blocks the later one.
TEST_F(LevelOutcomeTest, WinThenTimeOutCompletesOnceAndNeverFails) {
    showLevel(3.f);
    SDK::GameManager::onLevelStarted.Invoke();
    seconds(2.5f);
    handler->win(2.f);
    seconds(1.f);  // the timer runs out 0.5 s after the win was decided
    EXPECT_EQ(runOuts, 1);
    EXPECT_EQ(completed, 0);
    seconds(1.2f);
    EXPECT_EQ(completed, 1);
    seconds(3.f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
}

// The win's delay would end at about 1.2 s, well before the failure at about 2 s, yet the earlier
// time-out still decides.
TEST_F(LevelOutcomeTest, TimeOutThenWinFailsOneSecondLaterAndNeverCompletes) {
    showLevel(1.f);
    SDK::GameManager::onLevelStarted.Invoke();
    seconds(1.1f);
    ASSERT_EQ(runOuts, 1);
    handler->win(0.1f);
    seconds(0.5f);
    EXPECT_EQ(failed, 0);
    seconds(0.6f);
    EXPECT_EQ(failed, 1);
    seconds(2.f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 1);
}

// With the scale at 0 no scaled time passes, so the win can only arrive on unscaled time. The
// second win is accepted because re-enabling the handler forgets the first.
TEST_F(LevelOutcomeTest, DecisionDelayIgnoresTheTimeScaleAndReEnablingClearsIt) {
    showLevel(0.f);
    engine::Time::SetTimeScale(0.f);
    handler->win(2.f);
    seconds(2.1f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(handler->IsConditionMet());
    handler->GetNode()->SetActive(false);
    handler->GetNode()->SetActive(true);
    EXPECT_FALSE(handler->IsConditionMet());
    handler->win(0.5f);
    seconds(0.6f);
    EXPECT_EQ(completed, 2);
}

TEST_F(LevelOutcomeTest, TimerShowsRoundedUpMinutesAndSecondsAndTurnsRedFromTen) {
    showLevel(90.f);
    seconds(1.f);
    EXPECT_FALSE(visible(timer));
    EXPECT_FLOAT_EQ(timer->TimeRemaining(), 90.f);  // counts only while on screen
    SDK::GameManager::onLevelStarted.Invoke();
    EXPECT_TRUE(visible(timer));
    w.frames(1);
    EXPECT_EQ(timerText(), "01:30");
    EXPECT_FALSE(timerRed());
    seconds(79.5f);  // 10.48 s left
    EXPECT_EQ(timerText(), "00:11");
    EXPECT_FALSE(timerRed());
    seconds(1.f);  // 9.48 s left
    EXPECT_EQ(timerText(), "00:10");
    EXPECT_TRUE(timerRed());
    // Runs out once: the last counted frame reads 00:00, the next raises the event.
    std::string before;
    // The cap ends the loop if the event never comes; about 569 frames are expected.
    int frames = 0;
    while (runOuts == 0 && frames < 1000) {
        before = timerText();
        w.frames(1);
        ++frames;
    }
    EXPECT_EQ(runOuts, 1);
    EXPECT_EQ(before, "00:00");
    EXPECT_NEAR(frames, 9.48f * 60.f, 3.f);
    EXPECT_TRUE(timer->IsStoped());
    seconds(1.f);
    EXPECT_EQ(runOuts, 1);
}

// Two seconds at half speed take one second off the ten.
TEST_F(LevelOutcomeTest, CountdownFollowsScaledTime) {
    showLevel(10.f);
    SDK::GameManager::onLevelStarted.Invoke();
    engine::Time::SetTimeScale(0.5f);
    seconds(2.f);
    EXPECT_NEAR(timer->TimeRemaining(), 9.f, 0.02f);
}

TEST_F(LevelOutcomeTest, NoPlayingTimeMeansNoTimerAndNoTimeOut) {
    showLevel(0.f);
    SDK::GameManager::onLevelStarted.Invoke();
    EXPECT_FALSE(visible(timer));
    EXPECT_TRUE(visible(counter));
    seconds(2.f);
    EXPECT_EQ(runOuts, 0);
    EXPECT_EQ(failed, 0);
}

// Six updates against a need of five read 6/5: the count is not clamped.
TEST_F(LevelOutcomeTest, CounterResetsToZeroOfNeededAndCountsPastIt) {
    engine::ui::Sprite boxIcon;
    handler->icon = &boxIcon;
    handler->amount = 5;
    showLevel(0.f);
    EXPECT_EQ(counter->TextDisplay()->GetText(), "0/5");
    EXPECT_EQ(counter->IconDisplay()->GetSprite(), &boxIcon);
    for (int i = 0; i < 4; ++i) handler->update();
    EXPECT_EQ(counter->TextDisplay()->GetText(), "4/5");
    handler->update();
    EXPECT_EQ(counter->TextDisplay()->GetText(), "5/5");
    handler->update();
    EXPECT_EQ(counter->TextDisplay()->GetText(), "6/5");
}

TEST_F(LevelOutcomeTest, AfterAFailNeitherDisplayShowsUntilALevelIsShownAndStartedAgain) {
    showLevel(30.f);
    SDK::GameManager::onLevelStarted.Invoke();
    seconds(5.f);
    SDK::GameManager::onLevelFailed.Invoke();
    EXPECT_FALSE(visible(timer));
    EXPECT_FALSE(visible(counter));
    SDK::GameManager::onLevelStarted.Invoke();
    EXPECT_FALSE(visible(timer));
    EXPECT_FALSE(visible(counter));

    // Switched off first so that showLevel enables it afresh and the counter is set up again.
    handler->GetNode()->SetActive(false);
    showLevel(30.f);
    EXPECT_FLOAT_EQ(timer->TimeRemaining(), 30.f);
    SDK::GameManager::onLevelStarted.Invoke();
    EXPECT_TRUE(visible(timer));
    EXPECT_TRUE(visible(counter));
    w.frames(1);
    EXPECT_EQ(timerText(), "00:30");
}

// The counter is off while the handler announces 9, so it keeps the earlier 0/5 when it returns.
TEST_F(LevelOutcomeTest, ADisplayEnabledAfterTheHandlerMissesItsLevel) {
    showLevel(0.f);
    counter->GetNode()->SetActive(false);
    handler->GetNode()->SetActive(false);
    handler->amount = 9;
    handler->GetNode()->SetActive(true);
    counter->GetNode()->SetActive(true);
    EXPECT_EQ(counter->TextDisplay()->GetText(), "0/5");
}

}  // namespace

/*
 * Drives the win, failure and continue popups inside a ScreensWorld built for a given level
 * number: tap Play, end the level through the game manager or open the popup directly, then step
 * frames and click buttons. Two coin figures are followed side by side, the stored one in Prefs
 * and the one the wallet shows, because they differ while the reward pictures are in flight.
 * Timings are counted in frames of 1/60 s, so the 0.5 s opening fade is 30 frames and waits of 31
 * or 35 end just after it. The order matters: a click made before the fade ends meets a disarmed
 * button, except on the plain failure popup's first opening.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "engine/ui/ParticleImage.h"
#include "game/core/FindingChildExtension.h"
#include "game/currency/CollectableManager.h"
#include "game/currency/CollectableWallet.h"
#include "game/ui/Popup_LevelFailed.h"
#include "game/ui/Popup_LevelFailedWithContinue.h"
#include "game/ui/Popup_LevelWin.h"
#include "tests/game/ui/ScreensWorld.h"

namespace {

using tt_test::ScreensWorld;
using namespace SDK::Ui;

// The stored balance, read afresh on each call, with 0 when nothing has been stored yet. It says
// nothing about the number on screen; that is ShownAmount() of the wallet below.
int coins() { return engine::Prefs::GetInt("Coin", 0); }

SDK::CollectableWallet* coinWallet() { return SDK::CollectableManager::Instance()->GetWallet(SDK::eCollectable::Coin); }

// A failed ASSERT returns from this helper alone, so the calling test would carry on without a
// started level. The 30 frames after the tap outlast a 0.3 s popup closing fade, which takes 18.
void playFromStartScreen(ScreensWorld& w) {
    ASSERT_TRUE(ScreensWorld::open(w.start()));
    ASSERT_NE(w.start()->ButtonPlay(), nullptr);
    w.start()->ButtonPlay()->Click();
    w.frames(30);
}

// Winning level 7 moves the stored level to 8 at once, so a title built from the stored number
// would read wrong. Coins go the same way: Prefs holds 100 immediately while the wallet still
// shows 0 until the pictures land.
TEST(WinPopupTest, TitleNamesTheLevelWonWhileTheNextNumberIsAlreadyStoredAndTheCoinsLoadIt) {
    ScreensWorld w(7);
    playFromStartScreen(w);
    auto* win = w.popup<Popup_LevelWin>();
    ASSERT_NE(win, nullptr);
    w.game()->LevelCompleted();
    ASSERT_TRUE(ScreensWorld::open(win));
    ASSERT_FALSE(win->LevelTitles().empty());
    for (auto& title : win->LevelTitles()) EXPECT_EQ(title->GetText(), "Level 7 \n COMPLETED");
    EXPECT_EQ(engine::Prefs::GetInt("LevelSaving", -1), 8);
    EXPECT_EQ(win->EarningDisplay()->GetText(), "+100");
    // The coins were stored with the level number at the moment of winning; the wallet's number
    // waits for the pictures.
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(engine::Prefs::GetInt("FirstOpeningAfterCompletion", 0), 1);
    ASSERT_NE(coinWallet(), nullptr);
    EXPECT_EQ(coinWallet()->ShownAmount(), 0);
    engine::ui::Button* next = win->ButtonHandler()->ButtonNext();
    // Disarmed during the opening fade: a tap now does nothing.
    next->Click();
    // 20 frames is 0.33 s of the 0.5 s fade, so the early click must have left no trace. The next
    // 15 bring the total to 35, past the 30 at which the button is armed.
    w.frames(20);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(coinWallet()->ShownAmount(), 0);
    EXPECT_FALSE(next->IsInteractable());
    w.frames(15);
    EXPECT_TRUE(next->IsInteractable());
    EXPECT_FALSE(win->ButtonHandler()->IsPulsing());  // no advert, no x2 pulse
    next->Click();
    // The 900 frame limit is 15 s of play; a result of 900 means the start screen did not replace
    // the win popup in time.
    const int used = w.until([&] { return ScreensWorld::open(w.start()) && !ScreensWorld::open(win); }, 900);
    ASSERT_LT(used, 900);
    // Shown once, never paid a second time by the landing pictures.
    EXPECT_EQ(coins(), 100);
    // The wallet has caught up with the stored 100. Had the landing pictures paid as well, the
    // stored balance would now be 200.
    EXPECT_EQ(coinWallet()->ShownAmount(), 100);
    EXPECT_EQ(w.game()->CurrentLevel(), 8);
}

TEST(WinPopupTest, ConfettiFliesUpOverThePanelAsItOpensAndIsGoneAFewSecondsLater) {
    ScreensWorld w(7);
    playFromStartScreen(w);
    auto* win = w.popup<Popup_LevelWin>();
    ASSERT_NE(win, nullptr);
    w.game()->LevelCompleted();
    ASSERT_TRUE(ScreensWorld::open(win));
    std::vector<engine::ui::ParticleImage*> pieces = win->GetNode()->GetComponentsInChildren<engine::ui::ParticleImage>();
    ASSERT_GE(pieces.size(), 2u);
    auto* panel = SDK::Extensions::FindingChildExtension::FindDeepChild<engine::ui::RectTransform>(win->GetNode(), "Panel");
    ASSERT_NE(panel, nullptr);
    const engine::ui::UiRect panelRect = panel->ScreenRect();

    // Within a second and a half every launcher has thrown pieces above the panel's middle.
    std::vector<bool> reachedUp(pieces.size(), false);
    // Highest number of pieces alive in a single frame, added up over all launchers; it is not a
    // count of pieces thrown over time.
    std::size_t most = 0;
    for (int frame = 0; frame < 90; ++frame) {
        w.frames(1);
        std::size_t live = 0;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            auto* system = pieces[i]->GetNode()->GetComponent<engine::ParticleSystem>();
            ASSERT_NE(system, nullptr);
            EXPECT_FALSE(system->DrawsBillboards()) << "drawn by the canvas, not in the world";
            live += system->ParticleCount();
            // Particle positions are local to the launcher's node. The matrix turns them into
            // screen positions, and the third component of 1 makes its translation apply, so they
            // can be compared with the panel's rectangle, where larger y is higher.
            const glm::mat3 toScreen = pieces[i]->GetNode()->GetComponent<engine::ui::RectTransform>()->LocalToScreen();
            for (const engine::Particle& p : system->Particles())
                if ((toScreen * glm::vec3(glm::vec2(p.position), 1.f)).y > panelRect.y + panelRect.height * 0.5f) reachedUp[i] = true;
        }
        most = std::max(most, live);
    }
    EXPECT_GE(most, 120u) << "a burst that reads on a phone";
    for (std::size_t i = 0; i < pieces.size(); ++i) EXPECT_TRUE(reachedUp[i]) << pieces[i]->GetNode()->Name();
    // Nothing lingers to cost frames while the player looks at the popup.
    w.frames(6 * 60);
    // The popup has to be open still, otherwise zero pieces could just mean that the effect was
    // hidden with it. By now 90 + 360 frames, 7.5 s, have passed since the opening.
    ASSERT_TRUE(ScreensWorld::open(win));
    for (auto* piece : pieces) EXPECT_EQ(piece->GetNode()->GetComponent<engine::ParticleSystem>()->ParticleCount(), 0u);
}

TEST(WinPopupTest, RefusedDoublingRelabelsTheNextButtonAndStillPaysTheSingleAmount) {
    ScreensWorld w(2);
    playFromStartScreen(w);
    auto* win = w.popup<Popup_LevelWin>();
    w.game()->LevelCompleted();
    w.frames(35);
    RewardButtonHandler* buttons = win->ButtonHandler();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->NoThanksDisplay()->GetText(), "NO THANKS");
    EXPECT_TRUE(buttons->AvailableAdDisplay()->ActiveSelf());
    // Kept from before the first press, so that the sprite swap can be told apart from a button
    // that looked passive from the start.
    engine::ui::Sprite* offered = buttons->MultiplyImage()->GetSprite();
    // The second press meets a button that is already relabelled: it must end in the same state
    // and still add no coins.
    for (int press = 0; press < 2; ++press) {
        buttons->ButtonMultiplyEarnings()->Click();
        w.frames(30);
        // The win's coins, stored when it was won; a refused doubling adds nothing.
        EXPECT_EQ(coins(), 100) << "press " << press;
        EXPECT_EQ(buttons->NoThanksDisplay()->GetText(), "CONTINUE");
        EXPECT_FALSE(buttons->AvailableAdDisplay()->ActiveSelf());
        EXPECT_TRUE(buttons->UnavailableAdDisplay()->ActiveSelf());
        EXPECT_NE(buttons->MultiplyImage()->GetSprite(), offered);
        EXPECT_EQ(buttons->MultiplyImage()->GetSprite(), buttons->m_PassiveX2Sprite);
        // Next has to stay usable after a refusal, since it is the way on to the start screen.
        EXPECT_TRUE(buttons->ButtonNext()->IsInteractable());
    }
    buttons->ButtonNext()->Click();
    w.until([&] { return ScreensWorld::open(w.start()); }, 900);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(win->Earning(), 100);
}

TEST(FailPopupTest, RestartSkipsTheStartScreenOnceAndTheFollowingLoadShowsItAgain) {
    ScreensWorld w(3);
    playFromStartScreen(w);
    auto* fail = w.popup<Popup_LevelFailed>();
    ASSERT_NE(fail, nullptr);
    w.game()->LevelFailed();
    ASSERT_TRUE(ScreensWorld::open(fail));
    for (auto& title : fail->LevelTitles()) EXPECT_EQ(title->GetText(), "Level 3 \n FAILED");
    // The very first opening in a run finds the buttons as authored.
    EXPECT_TRUE(fail->TapToRestart()->IsInteractable());
    w.frames(35);
    ASSERT_TRUE(fail->TapToRestart()->IsInteractable());

    // -1 marks an event that has not fired. Both listeners store the frame number, so the gap
    // between load and start can be measured even though until() runs past both.
    int loadedFrame = -1, startedFrame = -1, starts = 0;
    auto loaded = SDK::GameManager::onLevelLoaded.Add([&](int) { loadedFrame = static_cast<int>(w.runtime.Clock().frameCount); });
    auto started = SDK::GameManager::onLevelStarted.Add([&] {
        startedFrame = static_cast<int>(w.runtime.Clock().frameCount);
        ++starts;
    });
    fail->TapToRestart()->Click();
    // The click sets the flag and disarms the button at once. The load that follows uses the flag
    // up, which is why it reads false again below and the next load can show the start screen.
    EXPECT_TRUE(w.game()->SkipStartMenu);
    EXPECT_FALSE(fail->TapToRestart()->IsInteractable());
    w.until([&] { return starts > 0; }, 200);
    EXPECT_EQ(w.game()->CurrentLevel(), 3);
    EXPECT_FALSE(ScreensWorld::open(w.start()));
    EXPECT_FALSE(ScreensWorld::open(fail));
    EXPECT_FALSE(w.game()->SkipStartMenu);
    EXPECT_NEAR(startedFrame - loadedFrame, 6, 1);  // 0.1 s at 1/60 s a frame

    // From the second opening on, the buttons wait for the end of the fade.
    w.game()->LevelFailed();
    EXPECT_FALSE(fail->TapToRestart()->IsInteractable());
    EXPECT_FALSE(fail->TapToGoHome()->IsInteractable());
    w.frames(35);
    ASSERT_TRUE(fail->TapToGoHome()->IsInteractable());
    fail->TapToGoHome()->Click();
    // Going home leaves the flag unset, so the load opens the start screen and no level starts by
    // itself: the count stays at 1.
    EXPECT_FALSE(w.game()->SkipStartMenu);

    w.until([&] { return ScreensWorld::open(w.start()); }, 120);
    EXPECT_TRUE(ScreensWorld::open(w.start()));
    EXPECT_EQ(starts, 1);
    // The events are static and the lambdas refer to this test's locals, so the listeners must not
    // outlive it.
    SDK::GameManager::onLevelLoaded.Remove(loaded);
    SDK::GameManager::onLevelStarted.Remove(started);
}

TEST(ContinuePopupTest, CountsDownFiveToZeroThenHandsOverToThePlainFailurePopup) {
    ScreensWorld w(4);
    playFromStartScreen(w);
    auto* cont = w.popup<Popup_LevelFailedWithContinue>();
    auto* fail = w.popup<Popup_LevelFailed>();
    ASSERT_NE(cont, nullptr);
    ASSERT_NE(cont->Timer(), nullptr);
    cont->Open();
    for (auto& title : cont->LevelTitles()) EXPECT_EQ(title->GetText(), "Level 4 \n FAILED");
    EXPECT_EQ(cont->Timer()->Display()->GetText(), "5");
    EXPECT_FALSE(cont->ButtonContinue()->IsInteractable());
    w.frames(30);  // the 0.5 s fade
    ASSERT_TRUE(cont->ButtonContinue()->IsInteractable());
    ASSERT_TRUE(cont->Timer()->IsRunning());

    // Seconds shown, each with the frame it appeared on, until the plain popup takes over.
    std::vector<std::string> shown{cont->Timer()->Display()->GetText()};
    // Frames are counted from the end of the fade, when "5" is already showing, hence the entry of
    // 0.
    std::vector<int> at{0};
    int frame = 0, runOutFrame = -1, fullAt = -1;
    // Ends when the plain failure popup opens; 600 frames, 10 s, is the limit if it does not.
    while (frame < 600 && runOutFrame < 0) {
        w.frames(1);
        ++frame;
        if (fullAt < 0 && cont->Timer()->FadeBackground()->FillAmount() >= 1.f) fullAt = frame;
        // The frame that opens the plain popup is not sampled for text, so the list holds just
        // what the player saw while counting down.
        if (ScreensWorld::open(fail)) runOutFrame = frame;
        else if (cont->Timer()->Display()->GetText() != shown.back()) {
            shown.push_back(cont->Timer()->Display()->GetText());
            at.push_back(frame);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    // One second per number puts "0" at frame 300, the same moment the background is full. It
    // stays up for another half second before the hand-over at 330.
    for (std::size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 60, 1);
    EXPECT_NEAR(runOutFrame, 330, 2);  // 5.5 s
    EXPECT_NEAR(fullAt, 300, 2);       // full at 5 s
    EXPECT_FALSE(ScreensWorld::open(cont));
    EXPECT_TRUE(ScreensWorld::open(fail));
    EXPECT_FALSE(cont->Timer()->IsRunning());
}

TEST(ContinuePopupTest, ContinueResumesTheLevelAndNoThanksGivesUpAtOnce) {
    ScreensWorld w(4);
    playFromStartScreen(w);
    auto* cont = w.popup<Popup_LevelFailedWithContinue>();
    auto* fail = w.popup<Popup_LevelFailed>();
    int continued = 0;
    auto token = SDK::GameManager::onLevelContinued.Add([&] { ++continued; });
    cont->Open();
    w.frames(31);
    cont->ButtonContinue()->Click();
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(cont->ButtonContinue()->IsInteractable());
    // 20 frames cover the 0.3 s closing fade, 18 frames. The plain failure popup must not have
    // appeared in its place.
    w.frames(20);
    EXPECT_FALSE(ScreensWorld::open(cont));
    EXPECT_FALSE(ScreensWorld::open(fail));
    SDK::GameManager::onLevelContinued.Remove(token);

    cont->Open();
    w.frames(31);
    // No frame is stepped between this click and the checks: the continue popup closes without a
    // fade and the plain one opens in the same call.
    cont->ButtonNoThanks()->Click();
    EXPECT_FALSE(ScreensWorld::open(cont));
    EXPECT_TRUE(ScreensWorld::open(fail));
    EXPECT_EQ(continued, 1);
}

}  // namespace

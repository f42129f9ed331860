/*
 * Follows the level loop from start-up through win, failure and stepping between levels, checking
 * the order and timing of its events as well as the outcome. Each test builds a GameFlowWorld,
 * stores a level number if it needs one, and runs frames until start-up is over. EventLog notes
 * each event with its frame number, and probes read the state at the very moment a popup opens or
 * an event is raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/game/core/GameFlowWorld.h"

namespace {

using tt_test::GameFlowWorld;
using SDK::GameManager;

// Records the game events in order, with the frame each one came in.
struct EventLog {
    std::vector<std::string> entries;
    // Grouped by event, since a token has to be given back to the event it came from.
    std::vector<engine::EventToken> tokens[6];
    EventLog() {
        tokens[0].push_back(GameManager::onGameReset.Add([this] { add("reset"); }));
        tokens[1].push_back(GameManager::onLevelLoaded.Add([this](int n) { add("loaded " + std::to_string(n)); }));
        tokens[2].push_back(GameManager::onLevelStarted.Add([this] { add("started"); }));
        tokens[3].push_back(GameManager::onLevelCompleted.Add([this] { add("completed"); }));
        tokens[4].push_back(GameManager::onLevelFailed.Add([this] { add("failed"); }));
    }
    // The callbacks capture this log, and the events are static and outlive it, so they must be
    // removed here.
    ~EventLog() {
        for (auto t : tokens[0]) GameManager::onGameReset.Remove(t);
        for (auto t : tokens[1]) GameManager::onLevelLoaded.Remove(t);
        for (auto t : tokens[2]) GameManager::onLevelStarted.Remove(t);
        for (auto t : tokens[3]) GameManager::onLevelCompleted.Remove(t);
        for (auto t : tokens[4]) GameManager::onLevelFailed.Remove(t);
    }
    // Gives entries such as "loaded 1 @2"; the win test reads the frame number back from behind
    // the '@'.
    void add(std::string what) { entries.push_back(what + " @" + std::to_string(engine::Time::FrameCount())); }
};

TEST(GameManagerTest, StartUpIsBlackResetsWaitsOneFrameThenLoadsLevelOneAndFadesOut) {
    GameFlowWorld w;
    // Black from the moment the game manager was created.
    EXPECT_TRUE(w.black->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(w.black->Alpha(), 1.f);
    EventLog log;
    // Starts at -1, so a reset that never came cannot be mistaken for level 0.
    int levelDuringFirstFrame = -1;
    auto probe = GameManager::onGameReset.Add([&] { levelDuringFirstFrame = w.game->CurrentLevel(); });
    w.frames(1);
    GameManager::onGameReset.Remove(probe);
    EXPECT_EQ(levelDuringFirstFrame, 0);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"reset @1"}));
    w.frames(1);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"reset @1", "loaded 1 @2"}));
    EXPECT_EQ(w.game->CurrentLevel(), 1);
    EXPECT_EQ(w.activeLevel(), 1);
    EXPECT_TRUE(w.start->GetNode()->ActiveSelf());
    EXPECT_TRUE(w.black->GetNode()->ActiveSelf());
    // 0.35 s of fade-out: still fading after 0.3 s, gone by 0.4 s.
    w.frames(18);
    EXPECT_TRUE(w.black->GetNode()->ActiveSelf());
    EXPECT_LT(w.black->Alpha(), 1.f);
    // At 60 frames a second 0.35 s is 21 frames: 18 frames are still inside the fade, 24 are past
    // it.
    w.frames(6);
    EXPECT_FALSE(w.black->GetNode()->ActiveSelf());
    EXPECT_FLOAT_EQ(w.black->Alpha(), 0.f);
}

TEST(GameManagerTest, StoredNumberIsLoadedAndNothingIsReadWithoutAListener) {
    {
        GameFlowWorld w(3);
        // Set after the world is built but before its first frame; the number is read only when
        // the level loads on frame 2.
        engine::Prefs::SetInt("LevelSaving", 3);
        w.frames(2);
        EXPECT_EQ(w.activeLevel(), 3);
        EXPECT_EQ(w.game->CurrentLevel(), 3);
    }
    {
        GameFlowWorld w(3);
        engine::Prefs::SetInt("LevelSaving", 3);
        // Switching these nodes off drops their subscriptions to onLevelLoaded. With nobody
        // listening the stored 3 is not read and the current level stays 0.
        w.levels->GetNode()->SetActive(false);
        w.popups->GetNode()->SetActive(false);
        ASSERT_FALSE(GameManager::onLevelLoaded.HasSubscribers());
        w.frames(3);
        EXPECT_EQ(w.game->CurrentLevel(), 0);
    }
}

TEST(GameManagerTest, WinShowsNInThePopupSavesNPlusOneBeforeItClosesAndLoadsTheNextLevel) {
    GameFlowWorld w(5);
    engine::Prefs::SetInt("LevelSaving", 2);
    // Enough for the load on frame 2 and the fade after it. The log is created afterwards, so it
    // holds no start-up events.
    w.frames(30);
    EventLog log;
    int levelShownByPopup = 0, storedWhenPopupOpened = 0;
    // The popup is still closed, so the probe fires when the win opens it and catches the values
    // before the new number is saved.
    auto* probe = w.win->GetNode()->CreateChild("Probe")->AddComponent<tt_test::EnableProbe>();
    probe->fn = [&] {
        levelShownByPopup = w.game->CurrentLevel();
        storedWhenPopupOpened = engine::Prefs::GetInt("LevelSaving", -1);
    };
    w.game->StartLevel();
    // The popup, the saved number and the current level all change inside this call; no frame runs
    // before the checks.
    w.game->LevelCompleted();
    EXPECT_EQ(levelShownByPopup, 2);
    EXPECT_EQ(storedWhenPopupOpened, 2);
    EXPECT_TRUE(w.win->GetNode()->ActiveSelf());
    EXPECT_EQ(engine::Prefs::GetInt("LevelSaving", -1), 3);
    EXPECT_EQ(engine::Prefs::GetInt("FirstOpeningAfterCompletion", 0), 1);
    EXPECT_EQ(w.game->CurrentLevel(), 3);
    EXPECT_EQ(w.activeLevel(), 2);  // still on screen under the popup

    w.game->LoadLevel();
    // The reset waits for the fade to black; the popup closes under it.
    w.frames(10);
    EXPECT_TRUE(w.win->GetNode()->ActiveSelf());
    w.frames(30);
    EXPECT_FALSE(w.win->GetNode()->ActiveSelf());
    EXPECT_EQ(w.activeLevel(), 3);
    const auto& e = log.entries;
    ASSERT_EQ(e.size(), 4u);
    // rfind with position 0 tests only whether the entry starts with the word, leaving the frame
    // number out.
    EXPECT_EQ(e[0].rfind("started", 0), 0u);
    EXPECT_EQ(e[1].rfind("completed", 0), 0u);
    EXPECT_EQ(e[2].rfind("reset", 0), 0u);
    EXPECT_EQ(e[3].rfind("loaded 3", 0), 0u);
    // The new level is announced exactly one frame after the reset.
    const int resetFrame = std::stoi(e[2].substr(e[2].find('@') + 1));
    const int loadFrame = std::stoi(e[3].substr(e[3].find('@') + 1));
    EXPECT_EQ(loadFrame, resetFrame + 1);
}

// The callback looks at the popup while the event is being raised, which shows the order of the
// two. A failure leaves the stored 4 alone, so loading again brings back the same level together
// with the start popup.
TEST(GameManagerTest, FailOpensThePopupBeforeRaisingAndKeepsTheNumber) {
    GameFlowWorld w(5);
    engine::Prefs::SetInt("LevelSaving", 4);
    w.frames(30);
    bool popupOpenWhenRaised = false;
    auto token = GameManager::onLevelFailed.Add([&] { popupOpenWhenRaised = w.fail->GetNode()->ActiveSelf(); });
    w.game->StartLevel();
    w.game->LevelFailed();
    GameManager::onLevelFailed.Remove(token);
    EXPECT_TRUE(popupOpenWhenRaised);
    EXPECT_EQ(engine::Prefs::GetInt("LevelSaving", -1), 4);
    EXPECT_FALSE(engine::Prefs::HasKey("FirstOpeningAfterCompletion"));
    w.game->LoadLevel();
    w.frames(40);
    EXPECT_EQ(w.activeLevel(), 4);
    EXPECT_FALSE(w.fail->GetNode()->ActiveSelf());
    EXPECT_TRUE(w.start->GetNode()->ActiveSelf());
}

TEST(GameManagerTest, StartLevelClearsSkipStartMenuAndMissingPopupsAreReportedButTheWinIsStillSaved) {
    GameFlowWorld w(3);
    w.frames(30);
    w.game->SkipStartMenu = true;
    w.game->StartLevel();
    EXPECT_FALSE(w.game->SkipStartMenu);
    // A popup manager without the win popup: one line, and the rest of the win still runs.
    w.win->GetNode()->SetParent(nullptr);
    // Gathers the popups again, now without the detached win popup.
    w.popups->setRefs();
    engine::Log::Capture log;
    w.game->LevelCompleted();
    EXPECT_TRUE(log.Contains("There isn't SDK::Ui::Popup_LevelWin!", engine::LogLevel::Error));
    // The fresh store starts at level 1, so a win saves 2 even with no popup to show.
    EXPECT_EQ(engine::Prefs::GetInt("LevelSaving", -1), 2);
}

TEST(GameManagerTest, NextAndPreviousStepTheStoredNumberWithAFloorOfZero) {
    GameFlowWorld w(3);
    w.frames(30);
    w.game->NextLevel();
    EXPECT_EQ(engine::Prefs::GetInt("LevelSaving", -1), 2);
    // The number is saved at once, but the level on screen changes only after the transition has
    // run.
    w.frames(40);
    EXPECT_EQ(w.activeLevel(), 2);
    w.game->PreviousLevel();
    w.game->PreviousLevel();
    w.game->PreviousLevel();
    // Three steps back from 2 give 1, 0 and -1. The current level is allowed to go below zero,
    // while the stored number stops at 0.
    EXPECT_EQ(w.game->CurrentLevel(), -1);
    EXPECT_EQ(engine::Prefs::GetInt("LevelSaving", -1), 0);
}

}  // namespace

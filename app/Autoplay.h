#pragma once
#include <memory>
#include <string>

#include "app/AutoplayFinger.h"
#include "app/AutoplayScreen.h"
#include "engine/core/System.h"

class Level;

namespace app {

class App;
class LevelPlayer;

// The built-in player (--autoplay N): plays from the stored level until N levels are won, the
// way a person would: it waits for the start screen, taps play, plays the level through the
// finger alone, taps the win popup's button and waits for the next level. One line per level
// goes to stdout; the run ends with status 0 when all N were won, 1 on the first level lost.
class Autoplay : public engine::System {
public:
    // Game-time seconds one level may take, start screen and win popup included, before the
    // player gives up on it.
    static constexpr double k_LevelTimeLimit = 300.0;
    // Seconds after a tap before the player decides the screen did not take it and taps again.
    static constexpr double k_TapRetrySeconds = 1.5;
    // Seconds the player waits for the next start screen after the last level it was to win.
    static constexpr double k_FinalScreenSeconds = 10.0;
    static constexpr const char* k_PlayButton = "ButtonPlay";
    static constexpr const char* k_NextButton = "Button_Next";

    Autoplay(App& app, int levels);
    ~Autoplay() override;
    const char* SystemName() const override { return "Autoplay"; }

    // The frame has settled: look at the screen and plan the finger's next report.
    void AfterLateUpdate() override;

    // The starter the app calls for --autoplay N: adds the player to the app's runtime.
    static bool Start(App& app, int levels);

    int LevelsWon() const { return m_won; }

private:
    enum class Stage { WaitForStartScreen, WaitForLevelStart, Playing, WaitForNextButton, WaitForNextLevel, WaitForFinalScreen, Done };

    void waitForStartScreen();
    void waitForLevelStart();
    void playing();
    void waitForNextButton();
    void waitForNextLevel();
    void waitForFinalScreen();
    bool watchdogExpired();
    void beginLevel();
    void reportWon();
    void reportFailed(const std::string& why);
    void finish(int exitStatus);
    double now() const;
    int currentLevelNumber() const;
    std::string kindName() const;

    App& m_app;
    int m_target;
    int m_won = 0;
    Stage m_stage = Stage::WaitForStartScreen;
    AutoplayFinger m_finger;
    AutoplayScreen m_screen;
    std::unique_ptr<LevelPlayer> m_player;
    int m_levelNumber = 0;
    double m_watchdogStart = 0.0;
    double m_levelStart = 0.0;
    double m_lastTap = 0.0;
};

}  // namespace app

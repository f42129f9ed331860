#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/autoplay/AutoplayFinger.h"
#include "app/autoplay/AutoplayScreen.h"
#include "app/autoplay/CarelessHabits.h"
#include "engine/core/Object.h"
#include "engine/core/Event.h"
#include "engine/core/System.h"

class Level;

namespace GameplayLogic::Matching {
class MatchingEntityBase;
}

namespace app {

class App;
class LevelPlayer;

// The built-in player (--autoplay N): plays from the stored level until N levels are won, the
// way a person would: it waits for the start screen, taps play, plays the level through the
// finger alone, taps the win popup's button and waits for the next level. One line per level
// goes to stdout; the run ends with status 0 when all N were won, 1 on the first level lost.
// With --careless RATE it makes a person's mistakes at that rate (CarelessHabits), taps
// Restart after a loss and plays the level again; its run fails only when a level does not
// end, won or lost, within its limit, or when the game breaks a rule a person would notice
// (an entity left outside the view or on the overlay layer, a level loaded twice for one tap).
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
    static constexpr const char* k_RestartButton = "Button_TapToRestart";
    static constexpr const char* k_HomeButton = "Button_TapToGoHome";
    static constexpr const char* k_NoThanksButton = "Button_NoThanks";
    static constexpr const char* k_PauseButton = "ButtonPause";
    static constexpr const char* k_ResumeButton = "Button_Resume";
    static constexpr const char* k_PauseRestartButton = "Button_Restart";
    static constexpr const char* k_PauseHomeButton = "Button_Home";
    // One slip in this many is a tap on pause rather than a wrong drop.
    static constexpr int k_PauseOdds = 8;
    // One slip in this many after a win closes and reopens the app before the next level.
    static constexpr int k_ReloadOdds = 3;
    // Game-time seconds a timed level may take past its timer: the popups that open and close around it.
    static constexpr double k_TimedLevelSlack = 60.0;
    // World units an entity may move between the result popup's opening and the tap that closes it and still count as at rest.
    static constexpr float k_RestDistance = 0.01f;

    Autoplay(App& app, int levels);
    ~Autoplay() override;
    const char* SystemName() const override { return "Autoplay"; }

    // The frame has settled: look at the screen and plan the finger's next report.
    void AfterLateUpdate() override;

    // The starter the app calls for --autoplay N: adds the player to the app's runtime.
    static bool Start(App& app, int levels);

    // The game-time seconds a level with timer `playingTime` (0: none) may take, popups included.
    static double LevelLimit(float playingTime);

    int LevelsWon() const { return m_won; }
    const AutoplayFinger& Finger() const { return m_finger; }

private:
    enum class Stage {
        WaitForStartScreen,
        WaitForLevelStart,
        Playing,
        WaitForNextButton,
        WaitForNextLevel,
        AnswerFailure,
        WaitForRetry,
        AnswerPause,
        WaitForFinalScreen,
        Done
    };

    void waitForStartScreen();
    void waitForLevelStart();
    void playing();
    void waitForNextButton();
    void waitForNextLevel();
    void waitForFinalScreen();
    void answerFailure();
    void waitForRetry();
    void answerPause();
    // Taps the HUD's pause button when it shows; false when it cannot be tapped now.
    bool tapPauseButton();
    void playCarelessly(Level& level);
    // A tap on a popup's button; a careless person sometimes taps twice.
    void tapButton(glm::vec2 point);
    // A careless person taps while the screen fades to or from black, once a fade at most.
    void tapDuringFade();
    // Entities left where a person cannot reach them when a level ends: outside the view or on the overlay layer.
    void checkEntitiesInReach();
    // Where every loose entity is as the result popup opens, for checkEntitiesInReach.
    void noteRestingPlaces();
    void reportLost(const std::string& why);
    // The line of an attempt that ended without a win: "lost" or "left", and why.
    void reportEnded(const char* how, const std::string& why);
    void breakRule(const std::string& what);
    // Hands the run's state over and asks the app to start again.
    void reloadApp();
    void onLevelShown(float);
    bool watchdogExpired();
    void beginLevel();
    double levelLimit() const;
    void reportWon();
    // The level left through the pause popup turned out won: the win came in the moment it was left.
    void reportWonWhenLeft();
    void reportFailed(const std::string& why);
    void finish(int exitStatus);
    void publishProgress() const;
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
    std::unique_ptr<CarelessHabits> m_careless;
    bool m_slipNext = false;
    const char* m_pauseChoice = nullptr;
    // The level last left through the pause popup's Restart or Home.
    int m_leftLevel = 0;
    // The kind and game time of the last attempt that ended without a win.
    std::string m_leftKind;
    double m_leftSeconds = 0.0;
    int m_slipWaitFrames = 0;
    // When the careless player has chosen its next move; 0 while it has not begun choosing.
    double m_movesAt = 0.0;
    bool m_fadeTapped = false;
    int m_losses = 0;
    // Level loads seen since the last tap that loads one (Play, Next, Restart, Home).
    int m_loadsSinceTap = 0;
    bool m_ruleBroken = false;
    engine::EventToken m_shownToken{};
    std::vector<std::pair<engine::Handle<GameplayLogic::Matching::MatchingEntityBase>, glm::vec3>> m_restingPlaces;
};

}  // namespace app

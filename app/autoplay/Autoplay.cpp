#include "app/autoplay/Autoplay.h"

#include <cstdio>
#include <random>
#include <vector>

#include "app/App.h"
#include "app/autoplay/LevelPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/currency/CollectableWallet.h"
#include "game/ui/GameTransition.h"
#include "game/matching/MatchingEntityBase.h"
#include "game/matching/Spot.h"
#include "game/ui/Popup_LevelFailed.h"
#include "game/ui/Popup_LevelFailedWithContinue.h"
#include "game/ui/Popup_LevelStart.h"
#include "game/ui/Popup_LevelWin.h"
#include "game/ui/Popup_Pause.h"
#include "game/ui/StageCompletionPopup.h"

namespace app {

using engine::Log;

namespace {

// The app calls this for --autoplay N; registered before main() runs.
const bool g_registered = (App::SetAutoplayStarter(&Autoplay::Start), true);

template <class T>
T* openPopup() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    return runtime ? runtime->GetScene().FindFirstActive<T>() : nullptr;
}

// Nobody taps while the screen is fading to or from black: the picture is not there yet.
bool screenFading() {
    if (SDK::Ui::GameTransition::IsInstanceNull()) return false;
    engine::ui::Image* black = SDK::Ui::GameTransition::Instance()->Background();
    return black && black->IsActiveAndEnabled() && black->Alpha() > 0.01f;
}

// A button of an open popup that a person would tap now, and where.
bool readyButton(AutoplayScreen& screen, const engine::Node* popup, const char* name, glm::vec2& point) {
    engine::ui::Button* button = AutoplayScreen::FindButton(popup, name);
    if (screenFading()) button = nullptr;
    return screen.ReadyToTap(button, point);
}

Level* activeLevel() {
    if (LevelManager::IsInstanceNull()) return nullptr;
    Level* level = LevelManager::Instance()->CurrentLevel();
    return level && level->IsActiveAndEnabled() ? level : nullptr;
}

// What the failure popup says went wrong, or a plain description when it names no reason.
std::string failureReason() {
    if (!SDK::GameManager::IsInstanceNull()) {
        const std::string& why = SDK::GameManager::Instance()->FailReason();
        if (!why.empty()) return "\"" + why + "\"";
    }
    return "the level showed its failure popup";
}

// Entities that can be picked up or are carried: not seated in a receiver's spot.
std::vector<GameplayLogic::Matching::MatchingEntityBase*> looseEntities() {
    std::vector<GameplayLogic::Matching::MatchingEntityBase*> loose;
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime) return loose;
    for (auto* entity : runtime->GetScene().FindAll<GameplayLogic::Matching::MatchingEntityBase>(false))
        if (entity->IsActiveAndEnabled() && !entity->IsHidden() && !entity->GetNode()->GetComponentInParent<GameplayLogic::Matching::Spot>())
            loose.push_back(entity);
    return loose;
}

// What the careless player carries over a reload of the app: its count of wins and losses and
// its habits, so the run goes on where it was.
struct Carried {
    int won = 0;
    int losses = 0;
    bool ruleBroken = false;
    std::unique_ptr<CarelessHabits> habits;
};
std::unique_ptr<Carried> g_carried;

}  // namespace

Autoplay::Autoplay(App& app, int levels) : m_app(app), m_target(levels) {
    (void)g_registered;
    m_finger.SetShowOnly(app.Options().autoplayHints);
}

Autoplay::~Autoplay() {
    if (m_shownToken) Level::onShown.Remove(m_shownToken);
}

bool Autoplay::Start(App& app, int levels) {
    engine::Runtime* runtime = app.GetRuntime();
    if (!runtime || !app.GetPlatform() || levels < 1) return false;
    auto* player = runtime->AddSystem<Autoplay>(app, levels);
    player->m_watchdogStart = player->now();
    if (const auto& rate = app.Options().carelessRate) {
        if (g_carried) {
            player->m_won = g_carried->won;
            player->m_losses = g_carried->losses;
            player->m_ruleBroken = g_carried->ruleBroken;
            player->m_careless = std::move(g_carried->habits);
            g_carried.reset();
        }
        // The same seed makes the same mistakes; the game's own random source is left alone.
        const std::uint64_t seed = app.Options().seed ? *app.Options().seed : std::random_device{}();
        if (!player->m_careless) player->m_careless = std::make_unique<CarelessHabits>(*rate, seed ^ 0x9e3779b97f4a7c15ull);
        player->m_shownToken = Level::onShown.Add([player](float limit) { player->onLevelShown(limit); });
    }
    return true;
}

double Autoplay::LevelLimit(float playingTime) { return playingTime > 0.f ? playingTime + k_TimedLevelSlack : k_LevelTimeLimit; }

double Autoplay::levelLimit() const {
    Level* level = activeLevel();
    return level ? LevelLimit(level->PlayingTime()) : k_LevelTimeLimit;
}

double Autoplay::now() const {
    engine::Runtime* runtime = m_app.GetRuntime();
    return runtime ? runtime->Clock().unscaledTime : 0.0;
}

int Autoplay::currentLevelNumber() const {
    if (SDK::GameManager::IsInstanceNull()) return 0;
    return SDK::GameManager::Instance()->CurrentLevel();
}

std::string Autoplay::kindName() const { return m_player ? m_player->KindName() : "unknown"; }

void Autoplay::AfterLateUpdate() {
    if (m_stage == Stage::Done) return;
    engine::Platform* platform = m_app.GetPlatform();
    if (!platform) return;
    tapDuringFade();
    // Each stage reads the settled screen; a gesture in progress plays out before a new one.
    if (!watchdogExpired()) {
        switch (m_stage) {
            case Stage::WaitForStartScreen: waitForStartScreen(); break;
            case Stage::WaitForLevelStart: waitForLevelStart(); break;
            case Stage::Playing: playing(); break;
            case Stage::WaitForNextButton: waitForNextButton(); break;
            case Stage::WaitForNextLevel: waitForNextLevel(); break;
            case Stage::AnswerFailure: answerFailure(); break;
            case Stage::WaitForRetry: waitForRetry(); break;
            case Stage::AnswerPause: answerPause(); break;
            case Stage::WaitForFinalScreen: waitForFinalScreen(); break;
            case Stage::Done: break;
        }
    }
    if (m_stage != Stage::Done && m_stage != Stage::WaitForFinalScreen) {
        // The frame limit of --frames ends the run before all levels were won: that is a loss.
        const auto& frames = m_app.Options().frames;
        if (frames && m_app.GetRuntime()->Clock().frameCount >= *frames) reportFailed("the run reached its frame limit");
    }
    if (m_stage == Stage::Done) return;
    m_finger.Step(*platform);
}

bool Autoplay::watchdogExpired() {
    // Every level asked for was won; the wait for the next start screen cannot lose it.
    if (m_stage == Stage::WaitForFinalScreen) return false;
    const double limit = levelLimit();
    if (now() - m_watchdogStart <= limit) return false;
    reportFailed("it took more than " + std::to_string(int(limit)) + " s of game time");
    return true;
}

void Autoplay::waitForStartScreen() {
    auto* start = openPopup<SDK::Ui::StartLogic::Popup_LevelStart>();
    if (!start) return;
    if (m_finger.Busy()) return;
    glm::vec2 point;
    // At a stage's first level the reward panel covers the play button: claim it as a person would.
    auto* reward = start->GetNode()->GetComponentInChildren<SDK::Ui::StartLogic::StageCompletionPopup>(true);
    if (reward && reward->IsShown()) {
        if (readyButton(m_screen, reward->GetNode(), k_NextButton, point)) {
            m_finger.Tap(point);
            m_screen.Forget();
        }
        return;
    }
    if (!readyButton(m_screen, start->GetNode(), k_PlayButton, point)) return;
    publishProgress();
    tapButton(point);
    m_lastTap = now();
    m_stage = Stage::WaitForLevelStart;
}

void Autoplay::waitForLevelStart() {
    if (openPopup<SDK::Ui::StartLogic::Popup_LevelStart>()) {
        // A shown tap waits for a person's finger: the wait counts from when the tap was made,
        // or a slow tap would be taken for a lost one and the start screen looked for again.
        if (m_finger.ShowOnly() && m_finger.Busy()) m_lastTap = now();
        // Still showing long after the tap: the tap was lost, so look for the button again.
        if (now() - m_lastTap > k_TapRetrySeconds) {
            m_screen.Forget();
            m_stage = Stage::WaitForStartScreen;
        }
        return;
    }
    beginLevel();
}

void Autoplay::beginLevel() {
    const int number = currentLevelNumber();
    // Left through the pause popup in the moment the level was won: the game kept the win and went on.
    if (m_careless && m_levelNumber > 0 && m_leftLevel == m_levelNumber && number == m_levelNumber + 1) {
        reportWonWhenLeft();
        if (++m_won >= m_target) {
            m_levelNumber = 0;
            m_watchdogStart = now();
            m_stage = Stage::WaitForFinalScreen;
            return;
        }
    }
    m_levelNumber = number;
    m_levelStart = m_careless ? now() : m_lastTap;
    Level* level = activeLevel();
    m_player = level ? LevelPlayer::ForLevel(*level) : nullptr;
    m_stage = Stage::Playing;
    m_movesAt = 0.0;
    if (!level) {
        reportFailed("no level is active after the start screen closed");
    } else if (!m_player) {
        reportFailed("the built-in player knows no kind of level that matches " + level->GetNode()->Name());
    }
}

void Autoplay::playing() {
    if (openPopup<SDK::Ui::Popup_LevelWin>()) {
        m_finger.Abort(*m_app.GetPlatform());
        noteRestingPlaces();
        reportWon();
        m_screen.Forget();
        m_stage = Stage::WaitForNextButton;
        return;
    }
    if (m_careless) {
        // The continue offer comes first on some levels; either popup means the attempt is lost.
        SDK::Ui::Popup_LevelFailedBase* failed = openPopup<SDK::Ui::Popup_LevelFailed>();
        if (!failed) failed = openPopup<SDK::Ui::Popup_LevelFailedWithContinue>();
        if (failed) {
            m_finger.Abort(*m_app.GetPlatform());
            noteRestingPlaces();
            reportLost(failureReason());
            return;
        }
    } else if (openPopup<SDK::Ui::Popup_LevelFailed>()) {
        m_finger.Abort(*m_app.GetPlatform());
        reportFailed("the level showed its failure popup");
        return;
    }
    if (m_finger.Busy()) return;
    if (SDK::Ui::Popup_Pause* pause = m_careless ? openPopup<SDK::Ui::Popup_Pause>() : nullptr; pause && !pause->HasActed()) {
        // A stray tap (a second finger, a drop at the screen's edge) landed on the pause button:
        // the game stands still under the popup until the player answers it, as a person would.
        Log::Info("The careless player paused level {0} by a stray tap", m_levelNumber);
        m_lastTap = now();
        m_pauseChoice = nullptr;
        m_screen.Forget();
        m_stage = Stage::AnswerPause;
        return;
    }
    Level* level = activeLevel();
    if (!level) {
        // A careless tap may have gone home or restarted: the start screen or the level comes back.
        if (m_careless) {
            m_stage = Stage::WaitForRetry;
            return;
        }
        reportFailed("the level went away during play");
        return;
    }
    if (m_careless) playCarelessly(*level);
    else m_player->Play(*level, m_finger);
}

void Autoplay::playCarelessly(Level& level) {
    // A person takes a moment to choose each move, right or wrong; waiting for the level counts as choosing.
    if (m_movesAt <= 0.0) m_movesAt = now() + m_careless->ChoosingSeconds();
    if (now() < m_movesAt) return;
    const glm::vec2 screen = m_app.GetPlatform()->ScreenSize();
    if (m_slipNext && m_careless->Pick(k_PauseOdds) == 0) {
        // Now and then the slip is a tap on pause, the way a person stops in the middle of a level.
        if (tapPauseButton()) m_slipNext = false;
        m_movesAt = 0.0;
        return;
    }
    if (m_slipNext) {
        // The mistake comes before the right move; a level that offers none for long is let be.
        const bool made = m_careless->MakeMistake(level, *m_player, m_finger, screen);
        if (made || ++m_slipWaitFrames > CarelessHabits::k_PatienceFrames) {
            m_slipNext = false;
            m_slipWaitFrames = 0;
        }
        if (made) m_movesAt = 0.0;
        return;
    }
    m_player->Play(level, m_finger);
    if (!m_finger.Busy()) return;
    m_movesAt = 0.0;
    m_slipNext = m_careless->Slips();
}

bool Autoplay::tapPauseButton() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime) return false;
    engine::ui::Button* pause = nullptr;
    for (const auto& root : runtime->GetScene().Roots())
        if (!pause) pause = AutoplayScreen::FindButton(root.get(), k_PauseButton);
    glm::vec2 point;
    if (!pause || !AutoplayScreen::VisibleTapPoint(*pause, point)) return false;
    m_finger.Tap(point);
    m_lastTap = now();
    m_pauseChoice = nullptr;
    m_screen.Forget();
    m_stage = Stage::AnswerPause;
    return true;
}

void Autoplay::answerPause() {
    if (m_finger.Busy()) return;
    auto* popup = openPopup<SDK::Ui::Popup_Pause>();
    if (!popup) {
        // The tap did not open it (the level ended meanwhile): play on.
        if (now() - m_lastTap > k_TapRetrySeconds) m_stage = Stage::Playing;
        return;
    }
    // Mostly back to the level; sometimes out of it, straight back in or home, once a level at most,
    // so even the most careless player gets through a long level.
    if (!m_pauseChoice) {
        const int pick = m_leftLevel == m_levelNumber ? 2 : m_careless->Pick(4);
        m_pauseChoice = pick == 0 ? k_PauseRestartButton : pick == 1 ? k_PauseHomeButton : k_ResumeButton;
    }
    glm::vec2 point;
    if (!readyButton(m_screen, popup->GetNode(), m_pauseChoice, point)) return;
    tapButton(point);
    m_lastTap = now();
    m_screen.Forget();
    if (m_pauseChoice == k_ResumeButton) {
        m_stage = Stage::Playing;
        return;
    }
    m_leftLevel = m_levelNumber;
    reportEnded("left", std::string(m_pauseChoice == k_PauseRestartButton ? "restart" : "home") + " tapped in the pause popup");
    m_stage = Stage::WaitForRetry;
}

void Autoplay::tapButton(glm::vec2 point) {
    m_loadsSinceTap = 0;
    m_finger.Tap(point);
    if (m_careless && m_careless->Slips()) m_finger.Tap(point);
}

void Autoplay::tapDuringFade() {
    if (!m_careless) return;
    if (!screenFading()) {
        m_fadeTapped = false;
        return;
    }
    if (m_fadeTapped || m_finger.Busy()) return;
    m_fadeTapped = true;
    if (m_careless->Slips()) m_careless->TapAnywhere(m_finger, m_app.GetPlatform()->ScreenSize());
}

void Autoplay::onLevelShown(float) {
    if (++m_loadsSinceTap > 1) breakRule("level " + std::to_string(currentLevelNumber()) + " was loaded " + std::to_string(m_loadsSinceTap) + " times for one tap");
}

void Autoplay::noteRestingPlaces() {
    m_restingPlaces.clear();
    if (!m_careless) return;
    for (auto* entity : looseEntities()) m_restingPlaces.emplace_back(entity, entity->GetNode()->Position());
}

void Autoplay::checkEntitiesInReach() {
    engine::Camera* camera = engine::Camera::Main();
    GameConfig* config = GameConfig::Instance();
    if (!m_careless || !camera || !config) return;
    const auto& input = config->GamePlay().InputData;
    const glm::vec2 screen = m_app.GetPlatform()->ScreenSize();
    // Since the result popup opened: what moved is driving or falling, not left somewhere.
    for (auto& [handle, was] : m_restingPlaces) {
        auto* entity = handle.Get();
        if (!entity || !entity->IsActiveAndEnabled() || entity->IsHidden()) continue;
        const engine::Node* node = entity->GetNode();
        if (node->GetComponentInParent<GameplayLogic::Matching::Spot>()) continue;
        const std::string name = "level " + std::to_string(m_levelNumber) + ": " + node->Name();
        if (node->Layer() == input.Overlay.LayerInt) breakRule(name + " was left on the overlay layer");
        if (glm::distance(was, node->Position()) > k_RestDistance) continue;
        const glm::vec3 at = camera->WorldToScreenPoint(node->Position());
        if (at.z <= 0.f || at.x < 0.f || at.y < 0.f || at.x > screen.x || at.y > screen.y)
            breakRule(name + " was left outside the view, at " + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)));
    }
    m_restingPlaces.clear();
}

void Autoplay::answerFailure() {
    if (m_finger.Busy()) return;
    glm::vec2 point;
    if (auto* offer = openPopup<SDK::Ui::Popup_LevelFailedWithContinue>()) {
        if (readyButton(m_screen, offer->GetNode(), k_NoThanksButton, point)) {
            tapButton(point);
            m_screen.Forget();
        }
        return;
    }
    auto* failed = openPopup<SDK::Ui::Popup_LevelFailed>();
    if (!failed) {
        m_stage = Stage::WaitForRetry;
        return;
    }
    // Now and then a person goes home instead of straight back in.
    const char* button = m_careless->Pick(4) == 0 ? k_HomeButton : k_RestartButton;
    if (!readyButton(m_screen, failed->GetNode(), button, point)) return;
    checkEntitiesInReach();
    tapButton(point);
    m_lastTap = now();
    m_screen.Forget();
    m_stage = Stage::WaitForRetry;
}

void Autoplay::waitForRetry() {
    if (openPopup<SDK::Ui::Popup_LevelWin>() && m_loadsSinceTap < 1 && now() - m_lastTap > k_TapRetrySeconds) {
        // Won in the moment it was left and nothing reloaded: the game shows the win, the player takes it.
        reportWonWhenLeft();
        m_screen.Forget();
        m_stage = Stage::WaitForNextButton;
        return;
    }
    if (openPopup<SDK::Ui::Popup_LevelFailed>() || openPopup<SDK::Ui::Popup_LevelFailedWithContinue>()) {
        if (now() - m_lastTap > k_TapRetrySeconds) m_stage = Stage::AnswerFailure;
        return;
    }
    if (openPopup<SDK::Ui::Popup_Pause>()) {
        if (now() - m_lastTap > k_TapRetrySeconds) m_stage = Stage::AnswerPause;
        return;
    }
    if (openPopup<SDK::Ui::StartLogic::Popup_LevelStart>()) {
        m_screen.Forget();
        m_stage = Stage::WaitForStartScreen;
        return;
    }
    // The level counts as back once it was loaded again after the tap and the fade is over.
    if (m_loadsSinceTap < 1 || screenFading() || !activeLevel()) return;
    beginLevel();
}

void Autoplay::reportLost(const std::string& why) {
    ++m_losses;
    reportEnded("lost", why);
}

void Autoplay::reportEnded(const char* how, const std::string& why) {
    m_leftKind = kindName();
    m_leftSeconds = now() - m_levelStart;
    std::printf("level %d (%s) %s: %s after %.1f s of game time\n", m_levelNumber, kindName().c_str(), how, why.c_str(), now() - m_levelStart);
    std::fflush(stdout);
    m_player.reset();
    m_slipNext = false;
    m_movesAt = 0.0;
    m_screen.Forget();
    m_watchdogStart = now();
    m_stage = Stage::AnswerFailure;
}

void Autoplay::breakRule(const std::string& what) {
    Log::Error("The careless player saw the game break a rule: {0}", what);
    m_ruleBroken = true;
}

void Autoplay::waitForNextButton() {
    auto* win = openPopup<SDK::Ui::Popup_LevelWin>();
    if (!win) {
        // The game moved on by itself.
        m_stage = Stage::WaitForNextLevel;
        return;
    }
    if (m_finger.Busy()) return;
    glm::vec2 point;
    if (!readyButton(m_screen, win->GetNode(), k_NextButton, point)) return;
    checkEntitiesInReach();
    tapButton(point);
    m_lastTap = now();
    m_stage = Stage::WaitForNextLevel;
}

void Autoplay::waitForNextLevel() {
    if (auto* win = openPopup<SDK::Ui::Popup_LevelWin>()) {
        // Buttons are disarmed once the coins start flying; still armed long after: the tap was lost.
        if (m_finger.Busy() || now() - m_lastTap <= k_TapRetrySeconds) return;
        glm::vec2 point;
        auto* next = AutoplayScreen::FindButton(win->GetNode(), k_NextButton);
        if (next && AutoplayScreen::VisibleTapPoint(*next, point)) {
            m_screen.Forget();
            m_stage = Stage::WaitForNextButton;
        }
        return;
    }
    // The coins have landed and the next level is loading: this level is done.
    ++m_won;
    m_player.reset();
    m_levelNumber = 0;
    m_screen.Forget();
    m_watchdogStart = now();
    m_stage = m_won >= m_target ? Stage::WaitForFinalScreen : Stage::WaitForStartScreen;
    if (m_careless && m_stage == Stage::WaitForStartScreen && m_careless->Slips() && m_careless->Pick(k_ReloadOdds) == 0) reloadApp();
}

void Autoplay::reloadApp() {
    Log::Info("The careless player closes and reopens the app after {0} level(s) won", m_won);
    m_finger.Abort(*m_app.GetPlatform());
    g_carried = std::make_unique<Carried>();
    g_carried->won = m_won;
    g_carried->losses = m_losses;
    g_carried->ruleBroken = m_ruleBroken;
    g_carried->habits = std::move(m_careless);
    m_stage = Stage::Done;
    m_app.RequestReload();
}

void Autoplay::waitForFinalScreen() {
    // The run ends on the next start screen, so a last screenshot shows where play goes on.
    auto* start = openPopup<SDK::Ui::StartLogic::Popup_LevelStart>();
    glm::vec2 point;
    bool shown = start && readyButton(m_screen, start->GetNode(), k_PlayButton, point);
    if (shown || now() - m_watchdogStart > k_FinalScreenSeconds) finish(App::k_ExitOk);
}

void Autoplay::reportWonWhenLeft() {
    std::printf("level %d (%s) won in %.1f s of game time\n", m_levelNumber, m_leftKind.c_str(), m_leftSeconds);
    std::fflush(stdout);
    m_leftLevel = 0;
}

void Autoplay::reportWon() {
    std::printf("level %d (%s) won in %.1f s of game time\n", m_levelNumber, kindName().c_str(), now() - m_levelStart);
    std::fflush(stdout);
}

void Autoplay::reportFailed(const std::string& why) {
    int number = m_levelNumber > 0 ? m_levelNumber : currentLevelNumber();
    Log::Error("The built-in player lost level {0}: {1}", number, why);
    std::printf("level %d (%s) failed\n", number, kindName().c_str());
    std::fflush(stdout);
    finish(App::k_ExitFailed);
}

void Autoplay::finish(int exitStatus) {
    if (engine::Platform* platform = m_app.GetPlatform()) m_finger.Abort(*platform);
    const engine::TimeState& clock = m_app.GetRuntime()->Clock();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", clock.unscaledTime);
    Log::Info("The built-in player won {0} of {1} level(s) in {2} frames, {3} s of game time", m_won, m_target, clock.frameCount, seconds);
    if (m_careless) {
        Log::Info("The careless player at rate {0} lost {1} time(s) on the way", m_careless->Rate(), m_losses);
        if (m_ruleBroken && exitStatus == App::k_ExitOk) exitStatus = App::k_ExitFailed;
    }
    m_stage = Stage::Done;
    publishProgress();
    m_app.RequestExit(exitStatus);
}

void Autoplay::publishProgress() const {
    // The web page shows it to the browser test: the level the start screen offers and the coins.
    auto* wallet = openPopup<SDK::CollectableWallet>();
    char json[96];
    std::snprintf(json, sizeof json, "{\"level\":%d,\"coins\":%d,\"won\":%d}", currentLevelNumber(),
                  wallet ? wallet->Amount() : -1, m_won);
    engine::BrowserPage::Publish("progress", json);
}

}  // namespace app

#include "app/Autoplay.h"

#include <cstdio>

#include "app/App.h"
#include "app/LevelPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/ui/GameTransition.h"
#include "game/ui/Popup_LevelFailed.h"
#include "game/ui/Popup_LevelStart.h"
#include "game/ui/Popup_LevelWin.h"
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

}  // namespace

Autoplay::Autoplay(App& app, int levels) : m_app(app), m_target(levels) { (void)g_registered; }

Autoplay::~Autoplay() = default;

bool Autoplay::Start(App& app, int levels) {
    engine::Runtime* runtime = app.GetRuntime();
    if (!runtime || !app.GetPlatform() || levels < 1) return false;
    auto* player = runtime->AddSystem<Autoplay>(app, levels);
    player->m_watchdogStart = player->now();
    return true;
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
    // Each stage reads the settled screen; a gesture in progress plays out before a new one.
    if (!watchdogExpired()) {
        switch (m_stage) {
            case Stage::WaitForStartScreen: waitForStartScreen(); break;
            case Stage::WaitForLevelStart: waitForLevelStart(); break;
            case Stage::Playing: playing(); break;
            case Stage::WaitForNextButton: waitForNextButton(); break;
            case Stage::WaitForNextLevel: waitForNextLevel(); break;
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
    if (now() - m_watchdogStart <= k_LevelTimeLimit) return false;
    reportFailed("it took more than " + std::to_string(int(k_LevelTimeLimit)) + " s of game time");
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
    m_finger.Tap(point);
    m_lastTap = now();
    m_stage = Stage::WaitForLevelStart;
}

void Autoplay::waitForLevelStart() {
    if (openPopup<SDK::Ui::StartLogic::Popup_LevelStart>()) {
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
    m_levelNumber = currentLevelNumber();
    m_levelStart = m_lastTap;
    Level* level = activeLevel();
    m_player = level ? LevelPlayer::ForLevel(*level) : nullptr;
    m_stage = Stage::Playing;
    if (!level) {
        reportFailed("no level is active after the start screen closed");
    } else if (!m_player) {
        reportFailed("the built-in player knows no kind of level that matches " + level->GetNode()->Name());
    }
}

void Autoplay::playing() {
    if (openPopup<SDK::Ui::Popup_LevelWin>()) {
        m_finger.Abort(*m_app.GetPlatform());
        reportWon();
        m_screen.Forget();
        m_stage = Stage::WaitForNextButton;
        return;
    }
    if (openPopup<SDK::Ui::Popup_LevelFailed>()) {
        m_finger.Abort(*m_app.GetPlatform());
        reportFailed("the level showed its failure popup");
        return;
    }
    if (m_finger.Busy()) return;
    Level* level = activeLevel();
    if (!level) {
        reportFailed("the level went away during play");
        return;
    }
    m_player->Play(*level, m_finger);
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
    m_finger.Tap(point);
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
}

void Autoplay::waitForFinalScreen() {
    // The run ends on the next start screen, so a last screenshot shows where play goes on.
    auto* start = openPopup<SDK::Ui::StartLogic::Popup_LevelStart>();
    glm::vec2 point;
    bool shown = start && readyButton(m_screen, start->GetNode(), k_PlayButton, point);
    if (shown || now() - m_watchdogStart > k_FinalScreenSeconds) finish(App::k_ExitOk);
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
    m_stage = Stage::Done;
    m_app.RequestExit(exitStatus);
}

}  // namespace app

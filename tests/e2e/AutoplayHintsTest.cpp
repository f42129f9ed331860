// The browser test's hints mode, played in process: the built-in player only shows each move and
// a person (here a system injecting pointer events where the hint says) makes it, slowly or not.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>

#include "app/App.h"
#include "app/autoplay/Autoplay.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/platform/Platform.h"
#include "tests/e2e/ScratchDir.h"

namespace {

using engine::PointerEvent;

// Makes each shown gesture with injected pointer events, one a frame; the first (the Play tap)
// only after `firstDelay` seconds of game time, the way a page's touch can arrive late.
class HintFollower final : public engine::System {
public:
    HintFollower(app::App& game, double firstDelay) : m_game(game), m_firstDelay(firstDelay) {}
    const char* SystemName() const override { return "HintFollower"; }
    void AfterLateUpdate() override {
        engine::Platform* platform = m_game.GetPlatform();
        const auto* player = m_game.GetRuntime()->Get<app::Autoplay>();
        if (!platform || !player) return;
        if (!m_touch.empty()) {
            platform->Inject(m_touch.front());
            m_touch.pop_front();
            return;
        }
        glm::vec2 press, release;
        const int shown = player->Finger().HintsShown();
        if (!player->Finger().ShownHint(press, release) || shown == m_answered) return;
        const double now = m_game.GetRuntime()->Clock().unscaledTime;
        if (m_seenAt < 0.0) m_seenAt = now;
        if (shown == 1 && now - m_seenAt < m_firstDelay) return;
        m_touch.push_back({PointerEvent::Type::Down, 0, press});
        for (int i = 1; press != release && i <= 4; ++i) m_touch.push_back({PointerEvent::Type::Move, 0, glm::mix(press, release, i / 4.f)});
        m_touch.push_back({PointerEvent::Type::Up, 0, release});
        m_answered = shown;
        m_seenAt = -1.0;
    }

private:
    app::App& m_game;
    double m_firstDelay;
    std::deque<PointerEvent> m_touch;
    int m_answered = 0;
    double m_seenAt = -1.0;
};

class AutoplayHints : public ::testing::TestWithParam<double> {};

// A Play tap made long after it was shown (past the player's retry time) still starts the level,
// and the player goes on showing the level's moves until it is won.
TEST_P(AutoplayHints, ATapMadeLateStillStartsTheLevelAndItIsWon) {
    app::App::AutoplayStarter real;
    real = app::App::SetAutoplayStarter([&](app::App& game, int levels) {
        game.GetRuntime()->AddSystem<HintFollower>(game, GetParam());
        return real(game, levels);
    });
    e2e::ScratchDir dir;
    int status = -1;
    {
        app::App game(TT_CONTENT_DIR);
        engine::Log::SetPrinting(false);
        status = game.Run({"--headless", "--autoplay", "1", "--hints", "--seed", "1", "--frames", "6000", "--data-dir", dir.File("data")});
        engine::Log::SetPrinting(true);
    }
    app::App::SetAutoplayStarter(std::move(real));
    EXPECT_EQ(status, app::App::k_ExitOk) << "level 1 not won with the Play tap made after " << GetParam() << " s";
}

INSTANTIATE_TEST_SUITE_P(FirstTapDelays, AutoplayHints, ::testing::Values(0.1, 3.0));

}  // namespace

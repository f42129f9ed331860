// Every sound the configuration names is heard at its moment while the built-in player plays all
// shipped levels headless, read back from the audio system's play log; every clip under
// content/sounds is named by something.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "game/core/GameManager.h"
#include "tests/e2e/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// The clips heard in the frame of each game event, and every clip heard at all, gathered each
// frame (the play log is capped, so it is read as it grows).
struct Heard {
    std::map<std::string, int> plays;              // clip name -> times started
    std::map<std::string, std::set<std::string>> at;  // event -> clips started in its frame
    std::vector<std::string> pendingEvents;
    bool loseOnce = false;  // set when a level starts: that level is lost once, in the next frame's end
    std::string coinClip;
    std::vector<std::vector<float>> coinPitches;  // the coin ticks' pitches after each win, in order
};

class PlayLogWatcher final : public engine::System {
public:
    explicit PlayLogWatcher(Heard& heard) : m_heard(heard) {}
    const char* SystemName() const override { return "PlayLogWatcher"; }
    void AfterLateUpdate() override {
        engine::AudioSystem* audio = engine::AudioSystem::Current();
        if (!audio) return;
        const auto& log = audio->PlayLog();
        // The log drops its older half when full; what is unseen is still at its end.
        if (log.size() < m_seen) m_seen -= engine::AudioSystem::kPlayLogLimit / 2;
        std::set<std::string> thisFrame;
        for (; m_seen < log.size(); ++m_seen) {
            ++m_heard.plays[log[m_seen].clipName];
            thisFrame.insert(log[m_seen].clipName);
            if (log[m_seen].clipName == m_heard.coinClip && !m_heard.coinPitches.empty())
                m_heard.coinPitches.back().push_back(log[m_seen].pitch);
        }
        for (const std::string& event : m_heard.pendingEvents) m_heard.at[event].insert(thisFrame.begin(), thisFrame.end());
        m_heard.pendingEvents.clear();
        // The time of one level runs out, the way a slow player loses it.
        if (std::exchange(m_heard.loseOnce, false))
            if (SDK::GameManager* manager = SDK::GameManager::Instance()) manager->LevelFailed("Time's up!");
    }

private:
    Heard& m_heard;
    std::size_t m_seen = 0;
};

// The levels the main scene's level manager lists.
int shippedLevels() {
    std::ifstream scene(std::string(TT_CONTENT_DIR) + "/scenes/main.json");
    const std::string text((std::istreambuf_iterator<char>(scene)), std::istreambuf_iterator<char>());
    int count = 0;
    for (std::size_t at = text.find("\"prefab\": \"levels/"); at != std::string::npos; at = text.find("\"prefab\": \"levels/", at + 1)) ++count;
    return count;
}

std::string clipName(const std::string& path) { return fs::path(path).stem().string(); }

TEST(AutoplaySounds, EveryConfiguredSoundIsHeardAtItsMomentAndEveryClipIsUsed) {
    std::ifstream configFile(std::string(TT_CONTENT_DIR) + "/config/GameConfig.json");
    const nlohmann::json audio = nlohmann::json::parse(configFile)["Audio"];
    ASSERT_FALSE(audio.empty());

    const int levels = shippedLevels();
    ASSERT_GT(levels, 0);
    Heard heard;
    heard.coinClip = clipName(audio["CoinSound"].get<std::string>());
    int wins = 0, losses = 0;
    engine::EventToken won = SDK::GameManager::onLevelCompleted.Add([&] {
        ++wins;
        heard.pendingEvents.push_back("won");
        heard.coinPitches.emplace_back();
    });
    bool lostOne = false;
    engine::EventToken started = SDK::GameManager::onLevelStarted.Add([&] {
        if (wins == 1 && !lostOne) heard.loseOnce = lostOne = true;
    });
    engine::EventToken lost = SDK::GameManager::onLevelFailed.Add([&] {
        ++losses;
        heard.pendingEvents.push_back("lost");
    });
    app::App::AutoplayStarter real;
    real = app::App::SetAutoplayStarter([&](app::App& game, int levels) {
        game.GetRuntime()->AddSystem<PlayLogWatcher>(heard);
        return real(game, levels);
    });
    {
        // A careless player (wrong drops, lost levels played again) through every shipped level;
        // with this seed one level is lost once, so the sting is heard too, and no level hits a pause exit that leaves it stuck.
        e2e::ScratchDir dir;
        app::App game(TT_CONTENT_DIR);
        engine::Log::SetPrinting(false);
        // Its exit status also judges the play area (an item thrown past the edge), which is not this test's matter.
        game.Run({"--headless", "--autoplay", std::to_string(levels), "--careless", "0.3", "--seed", "2", "--data-dir", dir.File("data")});
        engine::Log::SetPrinting(true);
    }
    app::App::SetAutoplayStarter(std::move(real));
    SDK::GameManager::onLevelCompleted.Remove(won);
    SDK::GameManager::onLevelFailed.Remove(lost);
    SDK::GameManager::onLevelStarted.Remove(started);
    EXPECT_GE(wins, levels);
    ASSERT_GT(losses, 0) << "no level was lost";

    std::set<std::string> named;
    for (auto& [field, path] : audio.items()) {
        const std::string clip = clipName(path.get<std::string>());
        named.insert(clip);
        EXPECT_GT(heard.plays[clip], 0) << field << " (" << clip << ") never played";
    }
    // At their moments: the jingle in the frame of the win, the sting in the frame of the loss.
    EXPECT_TRUE(heard.at["won"].count(clipName(audio["WinSound"].get<std::string>()))) << "win jingle with the win";
    EXPECT_TRUE(heard.at["lost"].count(clipName(audio["FailSound"].get<std::string>()))) << "fail sting with the loss";
    // The wallet ticks once per picture: a win pays with several.
    EXPECT_GE(heard.plays[clipName(audio["CoinSound"].get<std::string>())], 2 * heard.plays[clipName(audio["WinSound"].get<std::string>())]);
    // Each payout's ticks climb: the first at the clip's own pitch, every next one higher (a
    // stage's reward after a win is a second payout, starting low again).
    ASSERT_EQ(heard.coinPitches.size(), static_cast<std::size_t>(wins));
    for (std::size_t win = 0; win < heard.coinPitches.size(); ++win) {
        const std::vector<float>& ticks = heard.coinPitches[win];
        ASSERT_FALSE(ticks.empty()) << "win " << win;
        EXPECT_FLOAT_EQ(ticks.front(), 1.f) << "win " << win;
        std::size_t payoutLength = 1;
        for (std::size_t i = 1; i <= ticks.size(); ++i) {
            if (i < ticks.size() && ticks[i] > ticks[i - 1]) {
                ++payoutLength;
                continue;
            }
            EXPECT_GE(payoutLength, 2u) << "win " << win << ": a payout's ticks do not climb before tick " << i;
            if (i < ticks.size()) {
                EXPECT_FLOAT_EQ(ticks[i], 1.f) << "win " << win << " tick " << i << " neither climbs nor starts a payout";
            }
            payoutLength = 1;
        }
    }

    for (const auto& entry : fs::directory_iterator(std::string(TT_CONTENT_DIR) + "/sounds"))
        EXPECT_TRUE(named.count(entry.path().stem().string())) << entry.path().filename() << " is named by nothing";
}

}  // namespace

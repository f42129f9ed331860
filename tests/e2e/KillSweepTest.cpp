// The real binary killed with SIGKILL at many frames across a whole win and across a stage
// reward's claim, each time on a fresh store, then restarted: the store must always open without
// a word, and progress and coins must agree (level = wins + 1, coins = 100 per win + the stage
// rewards taken), with nothing lost, nothing paid twice and nothing going down.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/ScratchDir.h"

namespace {

using e2e::GameProcess;
using e2e::GameRun;
using e2e::ScratchDir;

constexpr int k_CoinsPerWin = 100;
// Every 5th frame at most: the slowest moment of a flight or a write never falls between kills.
constexpr int k_KillStep = 5;
// Each sweep is cut into this many ctest cases, so that they run side by side.
constexpr int k_Chunks = 4;
constexpr int k_ThreadsPerChunk = 2;

struct Stored {
    int level = 1;
    int coins = 0;
    int takenStage = 0;
};

// The stage reward as the shipped start screen authors it.
int stageReward() {
    std::ifstream in(std::filesystem::path(TT_CONTENT_DIR) / "ui/popup_level_start.json", std::ios::binary);
    const nlohmann::json doc = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    int total = 0;
    // Every reward item of the panel pays into the coin wallet.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (node.is_object()) {
            if (node.value("type", "") == "RewardItem") total += node.value("m_AddingAmount", 0);
            for (const auto& [key, child] : node.items()) walk(child);
        } else if (node.is_array()) {
            for (const auto& child : node) walk(child);
        }
    };
    walk(doc);
    return total;
}

// Opens the store the way the game does; `problems` gets any warning or error it logged.
Stored readStore(const std::string& dataDir, std::string& problems) {
    Stored s;
    engine::Log::Capture capture;
    {
        engine::PreferenceStore store(dataDir);
        if (!store.IsPersistent()) problems += "the store did not open from its folder\n";
        s.level = store.GetInt("LevelSaving", 1);
        s.coins = store.GetInt("Coin", 0);
        s.takenStage = store.GetInt("TakenStage", 0);
    }
    if (capture.Count(engine::LogLevel::Warning) + capture.Count(engine::LogLevel::Error) > 0) problems += "opening the store logged a problem\n";
    return s;
}

void seedStore(const std::string& dataDir, const Stored& s) {
    engine::PreferenceStore store(dataDir);
    store.SetInt("LevelSaving", s.level);
    store.SetInt("Coin", s.coins);
}

std::string describe(const Stored& s) {
    return "level " + std::to_string(s.level) + ", coins " + std::to_string(s.coins) + ", stage taken " + std::to_string(s.takenStage);
}

// What must hold in every store the game leaves behind, killed or not; empty when it holds.
std::string brokenInvariant(const Stored& s, int reward) {
    const int wins = s.level - 1;
    // A stage's reward is offered at the first level of the next stage of ten.
    const int stagesReached = wins / 10;
    if (wins < 0) return "the level went below 1";
    if (s.takenStage < 0 || s.takenStage > stagesReached) return "a stage reward was taken that was never offered";
    const int expected = k_CoinsPerWin * wins + reward * s.takenStage;
    if (s.coins < expected) return "coins were lost (expected " + std::to_string(expected) + ")";
    if (s.coins > expected) return "coins were paid twice (expected " + std::to_string(expected) + ")";
    return {};
}

std::vector<std::string> playArgs(const std::string& dataDir, int seed) {
    return {"--headless", "--autoplay", "1", "--seed", std::to_string(seed), "--data-dir", dataDir, "--content", TT_CONTENT_DIR};
}

// The frames of one uninterrupted win from `start`: the player's summary line names them.
int framesOfAWin(const Stored& start) {
    ScratchDir dir;
    seedStore(dir.File("data"), start);
    GameRun run = GameProcess::Run(playArgs(dir.File("data"), 11), dir.Path());
    static const std::regex summary(R"(won 1 of 1 level\(s\) in (\d+) frames)");
    std::smatch m;
    if (run.exitStatus != 0 || !std::regex_search(run.err, m, summary)) {
        ADD_FAILURE() << "the uninterrupted win did not finish: " << run.out << run.err;
        return 0;
    }
    return std::stoi(m[1]);
}

struct Sweep {
    const char* name;
    Stored start;  // the store each kill starts from
};

// A stage reward is offered as level 11 opens: its claim comes first, then level 11's win.
const Sweep k_Sweeps[] = {
    {"first_win", {1, 0, 0}},
    {"stage_reward_and_win", {11, 10 * k_CoinsPerWin, 0}},
};

struct Tally {
    std::atomic<int> kills{0};
    std::atomic<int> broken{0};
    std::mutex mutex;
    std::string report;
    void fail(int frame, const std::string& what) {
        ++broken;
        std::lock_guard lock(mutex);
        report += "kill at frame " + std::to_string(frame) + ": " + what + "\n";
    }
};

// One kill and restart; every broken promise goes into the tally.
void killAndRestart(const Sweep& sweep, int frame, int reward, Tally& tally) {
    ScratchDir dir;
    const std::string data = dir.File("data");
    seedStore(data, sweep.start);
    std::filesystem::create_directories(dir.File("killed"));
    std::filesystem::create_directories(dir.File("restart"));
    std::vector<std::string> args = playArgs(data, 11);
    args.insert(args.end(), {"--kill-at-frame", std::to_string(frame)});
    GameRun killed = GameProcess::Run(args, dir.File("killed"), {}, 60.0);
    ++tally.kills;
    if (killed.signal != SIGKILL) return tally.fail(frame, "the run was not killed (status " + std::to_string(killed.exitStatus) + ")");

    std::string problems;
    const Stored atKill = readStore(data, problems);
    if (!problems.empty()) return tally.fail(frame, "after the kill: " + problems);
    if (std::string why = brokenInvariant(atKill, reward); !why.empty()) return tally.fail(frame, "after the kill, " + describe(atKill) + ": " + why);
    if (atKill.level < sweep.start.level || atKill.coins < sweep.start.coins)
        return tally.fail(frame, "after the kill, " + describe(atKill) + ": below where it started");

    // The restart plays on from what was kept: one more win, and the reward if it was still due.
    GameRun again = GameProcess::Run(playArgs(data, 12), dir.File("restart"), {}, 60.0);
    if (again.exitStatus != 0) return tally.fail(frame, "the restart did not win its level: " + again.err);
    if (again.err.find("[warning]") != std::string::npos || again.err.find("[error]") != std::string::npos)
        return tally.fail(frame, "the restart logged a problem: " + again.err);
    const Stored after = readStore(data, problems);
    if (!problems.empty()) return tally.fail(frame, "after the restart: " + problems);
    if (std::string why = brokenInvariant(after, reward); !why.empty()) return tally.fail(frame, "after the restart, " + describe(after) + ": " + why);
    if (after.level != atKill.level + 1 || after.coins < atKill.coins || after.takenStage < atKill.takenStage)
        return tally.fail(frame, "the restart went from " + describe(atKill) + " to " + describe(after));
}

struct Chunk {
    int sweep;
    int index;
};

class KillSweepE2e : public testing::TestWithParam<Chunk> {};

TEST_P(KillSweepE2e, EveryKillLeavesAStoreThatOpensCleanlyWithExactProgressAndCoins) {
    const Sweep& sweep = k_Sweeps[GetParam().sweep];
    const int reward = stageReward();
    ASSERT_GT(reward, 0);
    const int frames = framesOfAWin(sweep.start);
    ASSERT_GT(frames, 100) << "a win takes seconds of play";

    // Every 5th frame from the first one to the next start screen, and the last one;
    // this chunk takes every k_Chunks-th of them, so the chunks together cover them all.
    std::vector<int> all;
    for (int frame = 1; frame < frames; frame += k_KillStep) all.push_back(frame);
    // The run's last frame (counted from 0) too: the next start screen is up.
    if (all.back() != frames - 1) all.push_back(frames - 1);
    std::vector<int> kills;
    for (std::size_t i = GetParam().index; i < all.size(); i += k_Chunks) kills.push_back(all[i]);

    Tally tally;
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < k_ThreadsPerChunk; ++t)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < kills.size();) killAndRestart(sweep, kills[i], reward, tally);
        });
    for (auto& w : workers) w.join();

    EXPECT_EQ(tally.broken.load(), 0) << tally.report;
    // The figure quoted in the docs.
    std::printf("kill sweep %s, part %d of %d: %d kills (every %dth frame of %d), %d restarts lost or doubled anything\n", sweep.name,
                GetParam().index + 1, k_Chunks, tally.kills.load(), k_KillStep * k_Chunks, frames, tally.broken.load());
}

std::vector<Chunk> allChunks() {
    std::vector<Chunk> chunks;
    for (int s = 0; s < int(std::size(k_Sweeps)); ++s)
        for (int i = 0; i < k_Chunks; ++i) chunks.push_back({s, i});
    return chunks;
}

INSTANTIATE_TEST_SUITE_P(Sweeps, KillSweepE2e, testing::ValuesIn(allChunks()), [](const testing::TestParamInfo<Chunk>& info) {
    return std::string(k_Sweeps[info.param.sweep].name) + "_part" + std::to_string(info.param.index + 1);
});

}  // namespace

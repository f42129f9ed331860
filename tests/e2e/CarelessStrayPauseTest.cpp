// The careless player's stray taps (a second finger, a drop at the screen's edge) can land on the
// pause button after it restarted a level from the pause popup: the game then stands still under
// the popup, and a player who kept dragging under it never ended the level. Run as the real
// binary on the character-car levels where the report found such runs: the player answers the
// popup it opened by accident and the level is won within a frame limit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/ScratchDir.h"

namespace {

using e2e::GameProcess;
using e2e::GameRun;
using e2e::ScratchDir;

// Seed and rate of the report's runs that paused by a stray tap after a restart.
constexpr int k_Seed = 8;
constexpr const char* k_Rate = "0.2";
// 150 s of game time: the level's timer and the player's retries fit well inside.
constexpr int k_Frames = 9000;

struct StrayPauseRun {
    int level;
    std::unique_ptr<ScratchDir> dir;
    std::unique_ptr<GameProcess> game;
};

void seedLevel(const std::string& dataDir, int level) {
    engine::Log::SetPrinting(false);
    {
        engine::PreferenceStore store(dataDir);
        store.SetInt("LevelSaving", level);
    }
    engine::Log::SetPrinting(true);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(CarelessStrayPause, ALevelPausedByAStrayTapAfterARestartIsAnsweredAndWon) {
    std::vector<StrayPauseRun> runs;
    for (int level : {9, 14, 26}) {
        StrayPauseRun run{level, std::make_unique<ScratchDir>(), nullptr};
        seedLevel(run.dir->File("data"), level);
        run.game = std::make_unique<GameProcess>(
            std::vector<std::string>{"--headless", "--autoplay", "1", "--careless", k_Rate, "--seed", std::to_string(k_Seed),
                                     "--frames", std::to_string(k_Frames), "--data-dir", run.dir->File("data"), "--content", TT_CONTENT_DIR},
            run.dir->Path());
        ASSERT_TRUE(run.game->Started());
        runs.push_back(std::move(run));
    }
    int strayPauses = 0;
    for (StrayPauseRun& run : runs) {
        const GameRun result = run.game->Wait(120.0);
        const std::string level = "level " + std::to_string(run.level) + " (character-car)";
        const std::string output = result.out + result.err;
        SCOPED_TRACE(level);
        EXPECT_FALSE(result.timedOut);
        EXPECT_TRUE(contains(result.out, level + " left: restart tapped in the pause popup")) << output;
        EXPECT_TRUE(contains(result.out, level + " won in ")) << output;
        EXPECT_EQ(result.exitStatus, 0) << output;
        if (contains(output, "paused level " + std::to_string(run.level) + " by a stray tap")) ++strayPauses;
    }
    // Without a stray pause these runs show nothing: a change of content or of the player's habits
    // that moves them needs another seed here (tools/level-report finds the runs that never end).
    EXPECT_GT(strayPauses, 0) << "no run paused by a stray tap at seed " << k_Seed;
}

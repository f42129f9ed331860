// The careless player over every shipped level, as the real binary, at a low and at the highest
// rate of mistakes with ten seeds each, all runs at once: every level ends, won or lost, within
// its limit and is won in the end; the game breaks no rule the player watches for (an entity
// left outside the view or on the overlay layer, a level loaded twice for one tap); and the
// store's level number and coins match the wins the player reports (and the stage rewards it
// claimed on the way).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay/Autoplay.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/e2e/GameProcess.h"
#include "tests/e2e/ShippedLevels.h"
#include "tests/e2e/ScratchDir.h"

namespace {

using e2e::GameProcess;
using e2e::GameRun;
using e2e::ScratchDir;

constexpr int k_CoinsPerWin = 100;
// The stage reward claimed on a stage's first start screen, paid once per stage ("TakenStage").
constexpr int k_CoinsPerStage = 250;
constexpr int k_Seeds = 10;
constexpr double k_RunSeconds = 240.0;
// The player who slips before every move plays the introduction and the cycle's first round (every
// kind, timers with room to spare): the harder rounds' timers are meant to beat it.
constexpr int k_LevelsAtEveryMoveSlips = 14;

// The time limit of each shipped level, in play order.
std::vector<double> shippedLevelLimits() {
    std::vector<double> limits;
    for (float playingTime : e2e::ShippedLevels::PlayingTimes()) limits.push_back(app::Autoplay::LevelLimit(playingTime));
    return limits;
}

struct Line {
    int level = 0;
    bool won = false;
    double seconds = 0.0;
};

std::vector<Line> levelLines(const std::string& out) {
    static const std::regex won(R"(^level (\d+) \([a-z-]+\) won in (\d+\.\d) s of game time$)");
    // A lost attempt, or one left through the pause popup.
    static const std::regex lost(R"(^level (\d+) \([a-z-]+\) (lost|left): .+ after (\d+\.\d) s of game time$)");
    std::vector<Line> lines;
    std::istringstream in(out);
    std::string text;
    while (std::getline(in, text)) {
        std::smatch m;
        if (std::regex_match(text, m, won)) lines.push_back({std::stoi(m[1]), true, std::stod(m[2])});
        else if (std::regex_match(text, m, lost)) lines.push_back({std::stoi(m[1]), false, std::stod(m[3])});
        else ADD_FAILURE() << "unexpected stdout line: " << text;
    }
    return lines;
}

struct CarelessRun {
    double rate;
    int seed;
    int levels;
    std::unique_ptr<ScratchDir> dir;
    std::unique_ptr<GameProcess> game;
};

}  // namespace

// Careless players at two rates and several seeds, all at once: every level ends within its limit,
// is won in the end, and the store's level and coins match the wins.
TEST(CarelessE2e, EveryShippedLevelEndsWithinItsLimitAndIsWonInTheEndWhateverThePlayerGetsWrong) {
    const std::vector<double> limits = shippedLevelLimits();
    ASSERT_GE(limits.size(), 11u) << "the level list of the main scene was not found";
    const int levels = int(limits.size());

    std::vector<CarelessRun> runs;
    for (double rate : {0.3, 1.0})
        for (int seed = 1; seed <= k_Seeds; ++seed) {
            CarelessRun run{rate, seed, rate < 1.0 ? levels : std::min(levels, k_LevelsAtEveryMoveSlips), std::make_unique<ScratchDir>(), nullptr};
            run.game = std::make_unique<GameProcess>(
                std::vector<std::string>{"--headless", "--autoplay", std::to_string(run.levels), "--careless", std::to_string(rate), "--seed",
                                         std::to_string(seed), "--data-dir", run.dir->File("data"), "--content", TT_CONTENT_DIR},
                run.dir->Path());
            runs.push_back(std::move(run));
        }
    for (CarelessRun& run : runs) {
        SCOPED_TRACE("rate " + std::to_string(run.rate) + ", seed " + std::to_string(run.seed));
        GameRun result = run.game->Wait(k_RunSeconds);
        ASSERT_FALSE(result.timedOut) << result.out;
        EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
        EXPECT_EQ(result.err.find("[error]"), std::string::npos) << result.err;

        int wins = 0;
        for (const Line& line : levelLines(result.out)) {
            // Levels come in order; a lost one is played again until it is won.
            EXPECT_EQ(line.level, wins + 1) << result.out;
            ASSERT_GE(line.level, 1);
            ASSERT_LE(line.level, run.levels);
            EXPECT_LE(line.seconds, limits[std::size_t(line.level - 1)]) << result.out;
            if (line.won) ++wins;
        }
        EXPECT_EQ(wins, run.levels) << result.out;

        engine::Log::SetPrinting(false);
        engine::PreferenceStore store(run.dir->File("data"));
        const int storedLevel = store.GetInt("LevelSaving", 1);
        const int coins = store.GetInt("Coin", 0);
        const int stagesPaid = store.GetInt("TakenStage", 0);
        engine::Log::SetPrinting(true);
        EXPECT_EQ(storedLevel, wins + 1);
        EXPECT_EQ(coins, wins * k_CoinsPerWin + stagesPaid * k_CoinsPerStage);
    }
}

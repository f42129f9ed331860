// The built-in player on the shipped content, run as the real binary: levels won, progress and
// coins in the preference store afterwards, a killed run resuming, a corrupt store.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

struct LevelLine {
    int level = 0;
    std::string kind;
    bool won = false;
    double seconds = 0.0;
};

// The player's report lines on stdout, in order; any other stdout line fails the test.
std::vector<LevelLine> levelLines(const std::string& out) {
    static const std::regex won(R"(^level (\d+) \(([a-z-]+)\) won in (\d+\.\d) s of game time$)");
    static const std::regex failed(R"(^level (\d+) \(([a-z-]+)\) failed$)");
    std::vector<LevelLine> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::smatch m;
        LevelLine parsed;
        if (std::regex_match(line, m, won)) {
            parsed = {std::stoi(m[1]), m[2], true, std::stod(m[3])};
        } else if (std::regex_match(line, m, failed)) {
            parsed = {std::stoi(m[1]), m[2], false, 0.0};
        } else {
            ADD_FAILURE() << "unexpected stdout line: " << line;
            continue;
        }
        lines.push_back(parsed);
    }
    return lines;
}

struct Stored {
    int level = -1;
    int coins = -1;
};

// Reads the store the game left in `dataDir`, the way the game itself opens it.
Stored readStore(const std::string& dataDir) {
    engine::Log::SetPrinting(false);
    Stored s;
    {
        engine::PreferenceStore store(dataDir);
        EXPECT_TRUE(store.IsPersistent());
        s.level = store.GetInt("LevelSaving", 1);
        s.coins = store.GetInt("Coin", 0);
    }
    engine::Log::SetPrinting(true);
    return s;
}

std::vector<std::string> autoplayArgs(const ScratchDir& dir, int levels) {
    return {"--headless", "--autoplay", std::to_string(levels), "--seed", "11", "--data-dir", dir.File("data"), "--content", TT_CONTENT_DIR};
}

void expectWonInOrder(const std::vector<LevelLine>& lines, int firstLevel, int count, const std::string& out) {
    ASSERT_EQ(lines.size(), std::size_t(count)) << out;
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(lines[i].won) << out;
        EXPECT_EQ(lines[i].level, firstLevel + i) << out;
        EXPECT_EQ(lines[i].kind, "item-box") << out;
        // A level needs real play: items fall, boxes close and are pushed away.
        EXPECT_GT(lines[i].seconds, 2.0) << out;
        EXPECT_LT(lines[i].seconds, 300.0) << out;
    }
}

}  // namespace

TEST(AutoplayE2e, WinsTheFirstLevelsAndTheStoreHoldsTheNextLevelAndTheCoins) {
    ScratchDir dir;
    GameRun run = GameProcess::Run(autoplayArgs(dir, 2), dir.Path());
    ASSERT_FALSE(run.timedOut) << run.out << run.err;
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    expectWonInOrder(levelLines(run.out), 1, 2, run.out);
    EXPECT_EQ(run.err.find("[error]"), std::string::npos) << run.err;

    Stored after = readStore(dir.File("data"));
    EXPECT_EQ(after.level, 3);
    EXPECT_EQ(after.coins, 2 * k_CoinsPerWin);

    // The next run starts at the stored level and adds to the stored coins.
    ScratchDir second;
    GameRun again = GameProcess::Run({"--headless", "--autoplay", "1", "--seed", "12", "--data-dir", dir.File("data"), "--content", TT_CONTENT_DIR},
                                     second.Path());
    EXPECT_EQ(again.exitStatus, 0) << again.out << again.err;
    expectWonInOrder(levelLines(again.out), 3, 1, again.out);
    Stored last = readStore(dir.File("data"));
    EXPECT_EQ(last.level, 4);
    EXPECT_EQ(last.coins, 3 * k_CoinsPerWin);
}

TEST(AutoplayE2e, ARunKilledMidwayResumesAfterTheLastLevelWonWithEveryCoinItEarned) {
    ScratchDir dir;
    Stored atKill;
    {
        GameProcess game(autoplayArgs(dir, 3), dir.Path());
        ASSERT_TRUE(game.Started());
        // The first win is reported when its popup opens; the kill lands during the coins'
        // flight or the next level, whichever the machine's speed makes it.
        ASSERT_TRUE(game.WaitForOutput(") won in ", 50.0)) << game.Stdout() << game.Stderr();
        game.Kill(SIGKILL);
        GameRun killed = game.Wait(10.0);
        ASSERT_EQ(killed.signal, SIGKILL) << killed.out << killed.err;
        std::vector<LevelLine> lines = levelLines(killed.out);
        ASSERT_GE(lines.size(), 1u);
        EXPECT_TRUE(lines.back().won);
        atKill = readStore(dir.File("data"));
        // The win, its coins with it, reaches the disk at the end of the frame it happened in: a
        // kill in that frame finds the store just before it, any later kill just after it, and
        // never the level without its coins.
        EXPECT_GE(atKill.level, lines.back().level) << killed.out;
        EXPECT_LE(atKill.level, lines.back().level + 1) << killed.out;
        EXPECT_EQ(atKill.coins, (atKill.level - 1) * k_CoinsPerWin);
    }

    ScratchDir second;
    GameRun resumed = GameProcess::Run(
        {"--headless", "--autoplay", "1", "--seed", "5", "--data-dir", dir.File("data"), "--content", TT_CONTENT_DIR}, second.Path());
    EXPECT_EQ(resumed.exitStatus, 0) << resumed.out << resumed.err;
    expectWonInOrder(levelLines(resumed.out), atKill.level, 1, resumed.out);
    Stored after = readStore(dir.File("data"));
    EXPECT_EQ(after.level, atKill.level + 1);
    // Nothing that had landed was lost, and nothing was paid twice.
    EXPECT_EQ(after.coins, atKill.coins + k_CoinsPerWin);
}

TEST(AutoplayE2e, ACorruptStoreFileGivesOneWarningAFreshStartAndNoCrash) {
    ScratchDir dir;
    std::filesystem::create_directories(dir.File("data"));
    {
        std::ofstream garbage(dir.File("data/prefs.db"), std::ios::binary);
        garbage << "this was never a database, and the level number is not in here";
        for (int i = 0; i < 512; ++i) garbage.put(char(i * 37));
    }
    GameRun run = GameProcess::Run(autoplayArgs(dir, 1), dir.Path());
    EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("[warning] Preference store " + dir.File("data/prefs.db") + " was unreadable and was moved to "), std::string::npos)
        << run.err;
    expectWonInOrder(levelLines(run.out), 1, 1, run.out);
    Stored after = readStore(dir.File("data"));
    EXPECT_EQ(after.level, 2);
    EXPECT_EQ(after.coins, k_CoinsPerWin);
}

TEST(AutoplayE2e, AHopelessRunStopsAtTheFrameLimitAsALossWithExitOne) {
    ScratchDir dir;
    // Thirty frames are half a second: no level can be won in that time.
    std::vector<std::string> args = autoplayArgs(dir, 1);
    args.insert(args.end(), {"--frames", "30"});
    GameRun run = GameProcess::Run(args, dir.Path());
    EXPECT_EQ(run.exitStatus, 1) << run.out << run.err;
    std::vector<LevelLine> lines = levelLines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_FALSE(lines[0].won);
    EXPECT_EQ(lines[0].level, 1);
    EXPECT_NE(run.err.find("[error] The built-in player lost level 1: the run reached its frame limit"), std::string::npos) << run.err;
}

namespace {

using nlohmann::json;

const char* const k_FirstLevel = "levels/item_box/ItemBoxLevel01.json";

json readJson(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return json::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

struct Outcome {
    const char* name;
    // Changes the first level of a copy of the shipped content.
    std::function<void(json& level, const std::filesystem::path& content)> change;
    const char* line;    // the player's one stdout line
    const char* reason;  // the end of its error line on stderr
};

}  // namespace

TEST(AutoplayE2e, ALevelThatCannotBeWonEndsTheRunAsALossNamingWhy) {
    const Outcome cases[] = {
        {"more boxes than the items can fill: the level ends as soon as it cannot be won",
         [](json& level, const std::filesystem::path&) { level["/components/0/m_NeededBoxAmount"_json_pointer] = 3; }, "level 1 (item-box) failed\n",
         "the level showed its failure popup"},
        {"a one-second timer runs out before the first box is full",
         [](json& level, const std::filesystem::path&) { level["/components/0/m_PlayingTime"_json_pointer] = 1; }, "level 1 (item-box) failed\n",
         "the level showed its failure popup"},
        {"a level of no kind the player knows",
         [](json& level, const std::filesystem::path& content) { level = readJson(content / "levels/Level01.json"); }, "level 1 (unknown) failed\n",
         "the built-in player knows no kind of level that matches Level 1"},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::filesystem::path content = dir.File("content");
        std::filesystem::copy(TT_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
        json level = readJson(content / k_FirstLevel);
        c.change(level, content);
        std::ofstream(content / k_FirstLevel) << level.dump(2);

        GameRun run = GameProcess::Run({"--headless", "--autoplay", "2", "--seed", "4", "--data-dir", dir.File("data"), "--content", content.string()},
                                       dir.Path());
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 1) << run.err;
        EXPECT_EQ(run.out, c.line) << run.err;
        EXPECT_NE(run.err.find(std::string("[error] The built-in player lost level 1: ") + c.reason), std::string::npos) << run.err;
        // A lost level is never saved as won.
        EXPECT_EQ(readStore(dir.File("data")).level, 1);
    }
}

TEST(AutoplayE2e, WinsEveryShippedLevelWithEverySeedOfASweep) {
    // A colour split over two date cars, or an item past the screen's edge that is never pressed,
    // loses a level with some seeds only: a sweep of seeds, all runs at once.
    constexpr int k_Seeds = 16;
    const int levels = int(e2e::ShippedLevels::Files().size());
    ASSERT_GE(levels, 11) << "the level list of the main scene was not found";
    std::vector<std::unique_ptr<ScratchDir>> dirs;
    std::vector<std::unique_ptr<GameProcess>> games;
    for (int seed = 1; seed <= k_Seeds; ++seed) {
        dirs.push_back(std::make_unique<ScratchDir>());
        games.push_back(std::make_unique<GameProcess>(std::vector<std::string>{"--headless", "--autoplay", std::to_string(levels), "--seed",
                                                                               std::to_string(seed), "--data-dir", dirs.back()->File("data"),
                                                                               "--content", TT_CONTENT_DIR},
                                                      dirs.back()->Path()));
    }
    for (int i = 0; i < k_Seeds; ++i) {
        SCOPED_TRACE("seed " + std::to_string(i + 1));
        GameRun run = games[std::size_t(i)]->Wait(120.0);
        ASSERT_FALSE(run.timedOut);
        EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
        std::vector<LevelLine> lines = levelLines(run.out);
        ASSERT_EQ(lines.size(), std::size_t(levels)) << run.out;
        for (int level = 1; level <= levels; ++level) {
            EXPECT_TRUE(lines[std::size_t(level - 1)].won) << run.out;
            EXPECT_EQ(lines[std::size_t(level - 1)].level, level) << run.out;
        }
    }
}

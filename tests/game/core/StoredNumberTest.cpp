/*
 * Feeds damaged or extreme saved numbers to the two readers of stored progress, the level saver
 * and the coin store. One table drives both, because the same stored number can be valid for one
 * and out of range for the other. The remaining tests cover the upper end of the level range and a
 * key that holds text instead of a number.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/LevelSaver.h"
#include "game/core/StorageManager.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

using SDK::LevelSaver;
using SDK::Savings::StorageManager;
using tt_test::CoreTestWorld;

struct StoredCase {
    int stored;
    int level;  // what the level saver reads
    int coins;  // what the wallet's store reads
};

class StoredNumberTest : public ::testing::TestWithParam<StoredCase> {};

// Out-of-range numbers read as the nearest valid one with one warning; valid ones silently.
TEST_P(StoredNumberTest, ReadsWithinRange) {
    const StoredCase& c = GetParam();
    CoreTestWorld w;
    auto* storage = w.Root("Storage")->AddComponent<StorageManager>();
    engine::Prefs::SetInt("LevelSaving", c.stored);
    engine::Prefs::SetInt("Coin", c.stored);
    {
        // Each reader gets its own capture, so a warning from one is not counted against the
        // other.
        engine::Log::Capture log;
        LevelSaver saver;
        EXPECT_EQ(saver.LoadLevel(), c.level);
        // A result that differs from the stored number means it was clamped, which must give
        // exactly one warning.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.level != c.stored ? 1u : 0u);
        if (c.level != c.stored) {
            EXPECT_TRUE(log.Contains("Stored LevelSaving is " + std::to_string(c.stored) + ", outside 1..1000000; read as " +
                                         std::to_string(c.level),
                                     engine::LogLevel::Warning));
        }
    }
    {
        engine::Log::Capture log;
        EXPECT_EQ(storage->GetCollectable(SDK::eCollectable::Coin), c.coins);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.coins != c.stored ? 1u : 0u);
    }
}

// Levels are held to 1..1000000, while coins have only a floor of 0. So 0 is a valid balance but
// reads as level 1, and 1000001 becomes level 1000000 yet stays 1000001 coins.
const StoredCase kStored[] = {
    {7, 7, 7},
    {-5, 1, 0},
    {0, 1, 0},
    {1000000, 1000000, 1000000},
    {1000001, 1000000, 1000001},
    {INT_MAX, 1000000, INT_MAX},
    {INT_MIN, 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, StoredNumberTest, ::testing::ValuesIn(kStored));

TEST(StoredLevelTest, AWinAtTheTopStaysAtTheTop) {
    CoreTestWorld w;
    engine::Prefs::SetInt("LevelSaving", LevelSaver::k_MaxLevel);
    LevelSaver saver;
    // Loading first makes the saver start from the stored top level, so the win below has no room
    // to go up.
    saver.LoadLevel();
    saver.AddLevelAndSave();
    EXPECT_EQ(saver.CurrentLevel(), LevelSaver::k_MaxLevel);
    EXPECT_EQ(engine::Prefs::GetInt("LevelSaving", 0), LevelSaver::k_MaxLevel);
}

TEST(StoredLevelTest, AStoredTextReadsAsTheFirstLevel) {
    CoreTestWorld w;
    // Text under a number's key is not parsed or treated as fatal; it reads as level 1 with one
    // warning.
    engine::Prefs::SetString("LevelSaving", "twelve");
    engine::Log::Capture log;
    LevelSaver saver;
    EXPECT_EQ(saver.LoadLevel(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace

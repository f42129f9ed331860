/*
 * Compares the typed settings with the raw values kept in Prefs, in both directions: a value put
 * straight into Prefs must show through the storage component, and a write through the component
 * must land under the expected key. The quit time tests replace the clock with a local variable,
 * so elapsed time is exact and no test has to wait. The last test pins the stored number format
 * itself, because saved values depend on it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/prefs/Prefs.h"
#include "game/core/PreferenceBool.h"
#include "game/core/QuitTimeSaver.h"
#include "game/core/StorageManager.h"
#include "game/core/LevelSaver.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

using tt_test::CoreTestWorld;
using SDK::Savings::StorageManager;

// Nothing is written first, so these are the answers for missing keys. The level starts at 1,
// while coins start at 0.
TEST(StorageTest, FreshInstallReadsTheDefaultsOfEveryKey) {
    CoreTestWorld w;
    auto* storage = w.Root("Storage")->AddComponent<StorageManager>();
    SDK::LevelSaver saver;
    EXPECT_EQ(saver.LoadLevel(), 1);
    EXPECT_EQ(storage->GetCollectable(SDK::eCollectable::Coin), 0);
    EXPECT_TRUE(storage->Music().IsOn());
    EXPECT_TRUE(storage->Sound().IsOn());
    EXPECT_TRUE(storage->Vibration().IsOn());
    EXPECT_EQ(storage->GetInt("TakenStage", 0), 0);
    EXPECT_FALSE(storage->IsFirstOpenAfterCompletion());
    EXPECT_FLOAT_EQ(storage->Music().Value(), 0.5f);
    EXPECT_FLOAT_EQ(storage->Sound().Value(), 0.5f);
}

TEST(StorageTest, OnlyAStoredOneIsOn) {
    CoreTestWorld w;
    auto* storage = w.Root("Storage")->AddComponent<StorageManager>();
    // On means exactly 1, not merely non-zero: 2 and -1 both read as off.
    const struct {
        int stored;
        bool on;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto c : cases) {
        // Written past the storage component, which must therefore read the current value each
        // time round the loop rather than one it remembered.
        engine::Prefs::SetInt("Music", c.stored);
        engine::Prefs::SetInt("FirstOpeningAfterCompletion", c.stored);
        EXPECT_EQ(storage->Music().IsOn(), c.on) << c.stored;
        EXPECT_EQ(storage->GetBool("Music", true), c.on) << c.stored;
        // The fallback is the opposite of the expected answer, so returning it by mistake fails in
        // every row.
        EXPECT_EQ(SDK::Extensions::PreferenceBool::GetBool("Music", !c.on), c.on) << c.stored;
        EXPECT_EQ(storage->IsFirstOpenAfterCompletion(), c.on) << c.stored;
    }
    EXPECT_TRUE(storage->GetBool("Absent", true));
    EXPECT_FALSE(storage->GetBool("Absent", false));
}

TEST(StorageTest, WritingASettingStoresItAndRaisesEvenWithoutAChange) {
    CoreTestWorld w;
    auto* storage = w.Root("Storage")->AddComponent<StorageManager>();
    int raised = 0;
    storage->Sound().onValueChanged.Add([&] { ++raised; });
    // Sound already reads as on by default, yet this write must still raise the event and create
    // the key. The two equal writes of false below then bring the count from 1 to 3.
    storage->Sound().SetIsOn(true);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(engine::Prefs::HasKey("Sound"));
    EXPECT_EQ(engine::Prefs::GetInt("Sound", -1), 1);
    storage->Sound().SetIsOn(false);
    storage->Sound().SetIsOn(false);
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(engine::Prefs::GetInt("Sound", -1), 0);
    storage->SetCollectable(SDK::eCollectable::Coin, 250);
    EXPECT_EQ(engine::Prefs::GetInt("Coin", -1), 250);
    // A failed lookup must overwrite the caller's string with an empty one, so old text cannot
    // pass for a result.
    std::string text = "stale";
    EXPECT_FALSE(storage->TryToGetString("Nothing", text));
    EXPECT_EQ(text, "");
    storage->SetString("Something", "value");
    EXPECT_TRUE(storage->TryToGetString("Something", text));
    EXPECT_EQ(text, "value");
}

TEST(QuitTimeSaverTest, PastTimeIsClampedBelowADayAndKeepsFractions) {
    CoreTestWorld w;
    auto* storage = w.Root("Storage")->AddComponent<StorageManager>();
    auto now = std::chrono::system_clock::now();
    // The clock captures now by reference; assigning to now later moves the saver's time.
    SDK::Savings::QuitTimeSaver saver(storage, "QuitTime", [&] { return now; });
    float seconds = -1.f;
    // Before the first Save() there is no time to compare with: the call returns false and sets
    // the output to 0, replacing the -1.
    EXPECT_FALSE(saver.TryGetPastTime(seconds));
    EXPECT_EQ(seconds, 0.f);
    saver.Save();
    // 23 hours is 82800 s and passes through; 36 hours would be 129600 s and is held at 86399, one
    // second short of a day.
    const struct {
        std::chrono::milliseconds later;
        float expected;
    } cases[] = {{std::chrono::seconds(10), 10.f},
                 {std::chrono::milliseconds(2500), 2.5f},
                 {std::chrono::hours(23), 82800.f},
                 {std::chrono::hours(36), 86399.f}};
    const auto saved = now;
    for (auto c : cases) {
        // Each offset counts from the moment of saving, not from the previous row, so the rows do
        // not add up.
        now = saved + c.later;
        ASSERT_TRUE(saver.TryGetPastTime(seconds));
        EXPECT_NEAR(seconds, c.expected, 0.01f) << c.later.count() << " ms";
    }
}

TEST(QuitTimeSaverTest, StoredTextIsThePackedLocalDateTime) {
    // 2000-01-01 00:00:00 UTC is 630822816000000000 ticks after 0001-01-01; the top bit marks local time.
    const auto y2k = std::chrono::system_clock::time_point(std::chrono::seconds(946684800));
    const std::int64_t packed = SDK::Savings::QuitTimeSaver::ToBinary(y2k);
    EXPECT_EQ(static_cast<std::uint64_t>(packed), 630822816000000000ULL | (1ULL << 63));
    // The marker is the sign bit of a signed 64-bit number, so the packed value is negative.
    EXPECT_LT(packed, 0);
    EXPECT_EQ(SDK::Savings::QuitTimeSaver::FromBinary(packed), y2k);
}

}  // namespace

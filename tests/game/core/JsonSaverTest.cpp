#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/prefs/Prefs.h"
#include "game/core/JsonSaver.h"
#include "game/core/StorageManager.h"
#include "game/currency/eCollectable.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

using SDK::Savings::JsonSaver;
using SDK::Savings::StorageManager;
using tt_test::CoreTestWorld;

struct Reward {
    SDK::eCollectable Kind = SDK::eCollectable::Coin;
    int Amount = 5;
    void Serialize(engine::Archive& a) {
        a("Kind", Kind);
        a("Amount", Amount);
    }
};

// One field of every kind a save is likely to hold.
struct Progress {
    int Stage = 1;
    float Best = 0.25f;
    bool Seen = false;
    std::string Name = "none";
    glm::vec3 Spot{0.f};
    std::vector<int> Slots;
    Reward Last;
    void Serialize(engine::Archive& a) {
        a("Stage", Stage);
        a("Best", Best);
        a("Seen", Seen);
        a("Name", Name);
        a("Spot", Spot);
        a("Slots", Slots);
        a("Last", Last);
    }
};

struct SaverWorld : CoreTestWorld {
    StorageManager* storage = Root("Storage")->AddComponent<StorageManager>();
};

TEST(JsonSaverTest, SaverIsCreatedOnceAndWritesThroughTheStore) {
    SaverWorld w;
    JsonSaver& saver = w.storage->Saver();
    EXPECT_EQ(&w.storage->Saver(), &saver);
    Progress p;
    p.Stage = 3;
    saver.Save(p, "Progress");
    std::string text;
    ASSERT_TRUE(w.storage->TryToGetString("Progress", text));
    const nlohmann::json stored = nlohmann::json::parse(text);
    // One member per field of the record, under the field's own name.
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored.size(), 7u);
    EXPECT_EQ(stored["Stage"], 3);
    EXPECT_EQ(stored["Last"]["Kind"], "Coin");
    EXPECT_EQ(engine::Prefs::GetString("Progress"), text);
}

TEST(JsonSaverTest, ASavedRecordReadsBackFieldForField) {
    SaverWorld w;
    Progress p;
    p.Stage = 12;
    p.Best = 0.1f;
    p.Seen = true;
    p.Name = "quote \" slash \\ line\nend \xC3\xA9";
    p.Spot = {1.5f, -2.f, 1e-3f};
    p.Slots = {4, 0, -7};
    p.Last.Amount = 200;
    w.storage->Saver().Save(p, "Progress");

    std::unique_ptr<Progress> read;
    ASSERT_TRUE(w.storage->Saver().HasSave(read, "Progress"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Stage, 12);
    EXPECT_EQ(read->Best, 0.1f);  // exactly the float that was saved
    EXPECT_TRUE(read->Seen);
    EXPECT_EQ(read->Name, p.Name);
    EXPECT_EQ(read->Spot, p.Spot);
    EXPECT_EQ(read->Slots, p.Slots);
    EXPECT_EQ(read->Last.Amount, 200);
    // Saving again replaces the earlier save rather than merging with it.
    Progress shorter;
    w.storage->Saver().Save(shorter, "Progress");
    ASSERT_TRUE(w.storage->Saver().HasSave(read, "Progress"));
    EXPECT_TRUE(read->Slots.empty());
    EXPECT_EQ(read->Stage, 1);
}

TEST(JsonSaverTest, NoSaveGivesNoRecordAndNoLogLine) {
    SaverWorld w;
    engine::Log::Capture log;
    auto read = std::make_unique<Progress>();
    EXPECT_FALSE(w.storage->Saver().HasSave(read, "Progress"));
    EXPECT_EQ(read, nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

// Text that is not a JSON object must not take the game down: it reads as no save, with one line.
TEST(JsonSaverTest, DamagedSaveReadsAsNoSaveWithOneErrorLine) {
    const char* damaged[] = {"", "{\"Stage\": 3", "not json", "[1, 2]", "42"};
    for (const char* text : damaged) {
        SaverWorld w;
        w.storage->SetString("Progress", text);
        engine::Log::Capture log;
        std::unique_ptr<Progress> read;
        EXPECT_FALSE(w.storage->Saver().HasSave(read, "Progress")) << text;
        EXPECT_EQ(read, nullptr) << text;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u) << text;
        EXPECT_TRUE(log.Contains("JsonSaver: the save under 'Progress' is not a JSON object and was ignored", engine::LogLevel::Error))
            << text;
    }
}

// A save from another version of the record: missing members keep the defaults, members the
// record no longer has are skipped, a member of the wrong kind is reported and keeps its default.
TEST(JsonSaverTest, SaveOfAnotherVersionLoadsWhatFits) {
    SaverWorld w;
    w.storage->SetString("Progress", R"({"Stage": 9, "Retired": true, "Name": 17, "Last": {"Amount": 3}})");
    engine::Log::Capture log;
    std::unique_ptr<Progress> read;
    ASSERT_TRUE(w.storage->Saver().HasSave(read, "Progress"));
    EXPECT_EQ(read->Stage, 9);
    EXPECT_EQ(read->Name, "none");
    EXPECT_EQ(read->Best, 0.25f);
    EXPECT_EQ(read->Last.Amount, 3);
    EXPECT_EQ(read->Last.Kind, SDK::eCollectable::Coin);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().back().text.find("save 'Progress' at /Name"), std::string::npos) << log.Lines().back().text;
}

}  // namespace

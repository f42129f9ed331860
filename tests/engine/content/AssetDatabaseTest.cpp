/*
 * Checks that the asset database loads a path once whatever its spelling, reports bad paths,
 * refuses wrong types and forgets its contents when the root changes. The fixture registers a text
 * loader and points the shared database at the good fixtures before each test, then clears it, so
 * no asset passes from one test to the next. Loads through Assets leave their problems in
 * Assets::Report(), while loads through Assets::Database() fill the report handed to them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Assets.h"
#include "tests/engine/content/ContentTestTypes.h"

using namespace engine;
using contenttest::Config;
using contenttest::OtherConfig;

namespace {

// A non-JSON asset kind, loaded by a loader registered for its extension.
class TextAsset : public Asset {
public:
    std::string text;
    static inline int loads = 0;
};

class AssetDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered in upper case while the fixture file ends in ".txt", so the tests also need
        // the extension lookup to ignore case. The call is repeated before every test of the
        // fixture, and registering the same extension again has to be harmless.
        AssetDatabase::RegisterLoader(".TXT", [](const std::string&, const std::filesystem::path& file, ContentReport&) {
            ++TextAsset::loads;
            auto asset = std::make_unique<TextAsset>();
            std::ifstream in(file);
            std::getline(in, asset->text);
            return asset;
        });
        // The counter is static and outlives each test, so without this reset the expected count
        // of 1 would depend on which tests ran before.
        TextAsset::loads = 0;
        Assets::SetRoot(TT_FIXTURES_DIR "/content/good");
    }
    void TearDown() override { Assets::Database().Clear(); }
    ContentReport report;
};

TEST_F(AssetDatabaseTest, RegisteredLoaderRunsOncePerPath) {
    auto* a = Assets::Load<TextAsset>("text/Hello.txt");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text, "hello tidy town");
    EXPECT_EQ(a->Path(), "text/Hello.txt");
    EXPECT_EQ(a->Name(), "Hello");
    // Doubled slashes, "." segments, a leading slash and a backslash all reduce to
    // "text/Hello.txt", so the same pointer comes back and the loader count stays at 1.
    EXPECT_EQ(Assets::Load<TextAsset>("text//Hello.txt"), a);
    EXPECT_EQ(Assets::Load<TextAsset>("./text/./Hello.txt"), a);
    EXPECT_EQ(Assets::Load<TextAsset>("/text\\Hello.txt"), a);
    EXPECT_EQ(TextAsset::loads, 1);
    EXPECT_TRUE(Assets::Report().Empty()) << Assets::Report().ToText();
}

TEST_F(AssetDatabaseTest, ProblemsNameTheFile) {
    struct Case {
        const char* path;
        const char* message;
    };
    const Case cases[] = {
        {"text/Missing.txt", "file not found"},
        {"config/Missing.json", "file not found"},
        {"text/Notes.xyz", "no loader for \".xyz\" files"},
        {"../good/config/Fast.json", "not a content path"},
    };
    for (const auto& c : cases) {
        // A fresh report per path makes the count of 1 below belong to this path alone.
        ContentReport r;
        r.SetLogging(false);
        EXPECT_EQ(Assets::Database().Load(c.path, r), nullptr) << c.path;
        // ASSERT rather than EXPECT, because the next line indexes the first problem and must not
        // run on an empty list.
        ASSERT_EQ(r.Count(), 1u) << c.path << r.ToText();
        EXPECT_EQ(r.Problems()[0].message, c.message) << c.path;
    }
    // A broken path is reported once; later loads just give null.
    ContentReport again;
    EXPECT_EQ(Assets::Database().Load("text/Missing.txt", again), nullptr);
    EXPECT_TRUE(again.Empty());
}

TEST_F(AssetDatabaseTest, TypedLoadRefusesAnotherAssetType) {
    // The type is checked after the load: the caller gets null and a problem, but the asset stays
    // in the database for a caller that asks for the right type.
    EXPECT_EQ(Assets::Database().Load<Config>("config/Other.json", report), nullptr);
    EXPECT_TRUE(report.Has("config/Other.json", "", "expected an asset of type ContentTestConfig, got ContentTestOtherConfig"))
        << report.ToText();
    // The asset itself loaded fine and keeps its identity for the right type.
    auto* other = Assets::Load<OtherConfig>("config/Other.json");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->m_Value, 4);
    EXPECT_EQ(Assets::Database().Find("config/Other.json"), other);
}

TEST_F(AssetDatabaseTest, AssetsMadeInCodeKeepTheirPath) {
    auto made = std::make_unique<OtherConfig>();
    made->m_Value = 11;
    // The database takes ownership; from here on the test holds only the raw pointer that Add
    // returns.
    Asset* added = Assets::Database().Add("generated/Eleven", std::move(made));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Path(), "generated/Eleven");
    EXPECT_EQ(Assets::Load<OtherConfig>("generated/Eleven"), added);
    // A taken path keeps the first asset.
    EXPECT_EQ(Assets::Database().Add("generated/Eleven", std::make_unique<OtherConfig>()), added);
    // The refused second asset is not kept either, so one OtherConfig remains.
    EXPECT_EQ(Assets::FindAll<OtherConfig>().size(), 1u);
}

TEST_F(AssetDatabaseTest, LoadAllTakesEveryKnownKindAndSkipsTheRest) {
    auto all = Assets::LoadAll("text");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(dynamic_cast<TextAsset*>(all[0]), nullptr);
    EXPECT_TRUE(Assets::Report().Empty()) << Assets::Report().ToText();
    // A missing folder gives an empty list, the same result as a folder with nothing to load; the
    // problem in the report is what tells them apart.
    EXPECT_TRUE(Assets::LoadAll("no/such/folder").empty());
    EXPECT_TRUE(Assets::Report().Has("no/such/folder", "", "folder not found"));
}

TEST_F(AssetDatabaseTest, NewRootForgetsLoadedAssets) {
    auto* first = Assets::Load<Config>("config/Fast.json");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Assets::FindAll<Config>().size(), 2u);  // Fast and the Slow it points at
    // Changing the root drops the loaded assets, so `first` must not be used after this line.
    Assets::SetRoot(TT_FIXTURES_DIR "/content/broken");
    EXPECT_TRUE(Assets::FindAll<Config>().empty());
    EXPECT_EQ(Assets::Database().Find("config/Fast.json"), nullptr);
    EXPECT_EQ(Assets::Load<Config>("config/Fast.json"), nullptr);
}

// One spelling per file: every way of writing a path gives the same one.
TEST(AssetPathTest, PathsAreNormalisedToOneSpelling) {
    // Segments that are empty or exactly "." disappear, so "./a//b\c/./d.json" becomes
    // "a/b/c/d.json". Names that merely contain a dot, such as ".hidden" or "a.", stay, and ".."
    // is kept rather than resolved.
    const std::pair<const char*, const char*> cases[] = {
        {"a/b.json", "a/b.json"},          {"./a//b\\c/./d.json", "a/b/c/d.json"}, {"/a/b/", "a/b"},
        {".", ""},                          {"", ""},                               {"./", ""},
        {"a/.", "a"},                       {"a/.hidden/b", "a/.hidden/b"},         {".a", ".a"},
        {"a./b", "a./b"},                   {"a/../b", "a/../b"},                   {"a\\b", "a/b"},
        {"//a", "a"},                       {"a/./b", "a/b"},                       {"./a", "a"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(AssetDatabase::Normalize(in), out) << in;
}

}  // namespace

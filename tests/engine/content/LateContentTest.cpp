#include <gtest/gtest.h>

#include <chrono>

#include "engine/content/Assets.h"
#include "engine/content/ContentChecker.h"
#include "engine/content/PendingAssetLoader.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "tests/engine/content/ContentTestTypes.h"

using namespace engine;
using contenttest::LateConfig;
using contenttest::LateUser;

namespace {

class LateContentTest : public ::testing::Test {
protected:
    void SetUp() override { Assets::SetRoot(TT_FIXTURES_DIR "/content/late"); }
    void TearDown() override { Assets::Database().Clear(); }

    // Builds the prefab naming every late file; only the missing file is a problem at build time.
    std::unique_ptr<Node> build(ContentReport& report) {
        auto root = SceneLoader::Build("prefabs/UsesLate.json", report);
        EXPECT_NE(root, nullptr);
        return root;
    }
    static const LateConfig* field(Node& root, std::size_t i) { return root.GetComponent<LateUser>()->m_Late[i]; }
};

struct LateCase {
    std::size_t index;     // in UsesLate.json's m_Late
    int value;             // what the first use reads
    const char* jsonPath;  // the problem found then (null: none)
    const char* message;
};

const LateCase kLate[] = {
    {0, 5, nullptr, nullptr},
    {1, 0, "", "malformed JSON: parse error at line 2, column 1: syntax error while parsing object key - unexpected end of input; expected string literal"},
    {2, 0, "/type", "expected an asset of type ContentTestLateConfig, got ContentTestOtherConfig"},
    {3, 0, "/m_Valeu", "unknown field \"m_Valeu\""},
};

TEST_F(LateContentTest, AReferencedFileIsReadOnFirstUseAndItsProblemsAreReportedThenOnce) {
    ContentReport report;
    auto root = build(report);
    ASSERT_EQ(report.Count(), 1u) << report.ToText();
    EXPECT_TRUE(report.Has("prefabs/UsesLate.json", "/components/0/m_Late/4", "missing asset \"late/Gone.json\""));
    EXPECT_EQ(field(*root, 4), nullptr);
    AssetDatabase& db = Assets::Database();
    for (const LateCase& c : kLate) {
        const LateConfig* late = field(*root, c.index);
        ASSERT_NE(late, nullptr) << c.index;
        EXPECT_TRUE(late->LoadPending()) << c.index;
        const std::string file = late->Path();
        std::size_t before = db.Report().Count();
        Log::Capture capture;
        EXPECT_EQ(late->Value(), c.value) << file;
        EXPECT_FALSE(late->LoadPending()) << file;
        if (c.message) {
            ASSERT_EQ(db.Report().Count(), before + 1) << db.Report().ToText();
            EXPECT_TRUE(db.Report().Has(file, c.jsonPath, c.message)) << db.Report().ToText();
            EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << file;
            EXPECT_TRUE(capture.Contains(ContentReport::Describe({file, c.jsonPath, c.message}), LogLevel::Error)) << file;
        } else {
            EXPECT_EQ(db.Report().Count(), before) << db.Report().ToText();
            EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << file;
        }
        // Read once: a second use neither reads nor reports again, and a load by path is the same object.
        capture.Clear();
        EXPECT_EQ(late->Value(), c.value);
        EXPECT_EQ(capture.Lines().size(), 0u);
        EXPECT_EQ(db.Load<LateConfig>(file), late);
    }
    // What the good file names is handed out unread too, and reads on its own first use.
    const LateConfig* inner = field(*root, 0)->Next();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Path(), "late/Inner.json");
    EXPECT_TRUE(inner->LoadPending());
    EXPECT_EQ(inner->Value(), 7);
}

TEST_F(LateContentTest, ReadingAheadReadsOneFileAPieceInReferenceOrderAndThenWhatTheyName) {
    ContentReport report;
    auto root = build(report);
    AssetDatabase& db = Assets::Database();
    EXPECT_EQ(db.PendingCount(), 4u);
    // Good.json first; it names Inner.json, which waits behind the other three.
    ASSERT_TRUE(db.LoadNextPending());
    EXPECT_FALSE(field(*root, 0)->LoadPending());
    const LateConfig* inner = field(*root, 0)->Next();
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(inner->LoadPending());
    EXPECT_EQ(db.PendingCount(), 4u);
    for (std::size_t i = 1; i < 4; ++i) {
        ASSERT_TRUE(db.LoadNextPending());
        EXPECT_FALSE(field(*root, i)->LoadPending()) << i;
        if (i < 3) {
            EXPECT_TRUE(field(*root, i + 1)->LoadPending()) << i;
        }
        EXPECT_TRUE(inner->LoadPending()) << i;
    }
    ASSERT_TRUE(db.LoadNextPending());
    EXPECT_FALSE(inner->LoadPending());
    EXPECT_FALSE(db.LoadNextPending());
    EXPECT_EQ(db.PendingCount(), 0u);
    EXPECT_EQ(inner->Value(), 7);
    // Typo.json names Good.json, read already: the same object.
    EXPECT_EQ(field(*root, 3)->Next(), field(*root, 0));
}

TEST_F(LateContentTest, TheContentCheckReadsEveryFileAtOnceAndReportsTheirProblems) {
    ContentReport report = ContentChecker::Run(TT_FIXTURES_DIR "/content/late");
    EXPECT_TRUE(report.Has("prefabs/UsesLate.json", "/components/0/m_Late/4", "missing asset")) << report.ToText();
    // The same problems (a wrong type is found at the field naming the file, as for any asset read at once).
    for (const LateCase& c : kLate)
        if (c.message) {
            EXPECT_TRUE(report.Has("", "", c.message)) << c.message << "\n" << report.ToText();
        }
    EXPECT_EQ(Assets::Database().PendingCount(), 0u);
    EXPECT_TRUE(Assets::Database().Deferring());
}

TEST_F(LateContentTest, TheReadAheadSystemWaitsOutTheFirstFramesAndReadsOnlyWithinTheFrameBudget) {
    struct Case {
        std::chrono::microseconds budget;
        int frames;
        std::size_t stillPending;
    };
    const Case cases[] = {
        {std::chrono::seconds(60), PendingAssetLoader::k_QuietFrames, 4},  // the quiet frames read nothing
        {std::chrono::seconds(60), PendingAssetLoader::k_QuietFrames + 1, 0},  // a light frame reads all there is
        {std::chrono::microseconds(0), PendingAssetLoader::k_QuietFrames + 5, 4},  // a frame over budget reads nothing
    };
    for (const Case& c : cases) {
        ContentReport report;
        auto root = build(report);
        AssetDatabase& db = Assets::Database();
        PendingAssetLoader loader(db, c.budget);
        for (int i = 0; i < c.frames; ++i) {
            loader.BeginFrame();
            loader.EndFrame();
        }
        EXPECT_EQ(db.PendingCount(), c.stillPending) << c.frames;
        root.reset();
        db.Clear();
    }
}

}  // namespace

/*
 * Builds deliberately broken content and checks both the problem reported and what still loaded
 * around it. Each table row names a prefab, the expected file, JSON path and message, and an
 * optional check on the resulting node tree. The parameterised test builds the prefab, compares
 * the report and the log with the row, then hands the tree to that check. The last two tests run
 * ContentChecker over whole fixture folders, which also covers the authoring checks made by
 * components and assets.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/Assets.h"
#include "engine/content/ContentChecker.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "tests/engine/content/ContentTestTypes.h"

using namespace engine;
using contenttest::AllFields;
using contenttest::Probe;

namespace {

// `file` differs from `prefab` when the fault lies in something the prefab uses:
// UsesUnknownConfig.json is built, but the problem belongs to config/Unknown.json. An empty
// jsonPath means the document as a whole, and a null restLoads skips the tree check.
struct BrokenCase {
    const char* prefab;       // loaded from tests/fixtures/content/broken
    const char* file;         // where the problem is reported
    const char* jsonPath;
    const char* message;      // exact text
    std::function<void(Node*)> restLoads;  // what still loaded around the problem
};

class BrokenContentTest : public ::testing::TestWithParam<BrokenCase> {
protected:
    // Several rows build the same prefab, and a broken asset path is reported only on its first
    // load, so each row starts with a new root and ends with an empty database.
    void SetUp() override { Assets::SetRoot(TT_FIXTURES_DIR "/content/broken"); }
    void TearDown() override { Assets::Database().Clear(); }
};

TEST_P(BrokenContentTest, ReportsFileJsonPathAndWhatWasExpected) {
    const BrokenCase& c = GetParam();
    // Has to exist before Build runs, or the error lines logged during the build would be missed.
    Log::Capture capture;
    ContentReport report;
    auto root = SceneLoader::Build(c.prefab, report);
    EXPECT_TRUE(report.Has(c.file, c.jsonPath, c.message)) << report.ToText();
    bool exact = false;
    // Has also accepts part of a message, as the checker tests below show with "malformed JSON",
    // so this loop demands that file, path and full text are all equal.
    for (auto& p : report.Problems()) exact = exact || (p.file == c.file && p.jsonPath == c.jsonPath && p.message == c.message);
    EXPECT_TRUE(exact) << report.ToText();
    // The same problem is one error line in the log.
    std::string line = ContentReport::Describe({c.file, c.jsonPath, c.message});
    // Describe turns the expected triple into the log's wording, so the row's text is checked in
    // the log without being written twice.
    EXPECT_TRUE(capture.Contains(line, LogLevel::Error)) << line;
    // The check borrows the tree, which `root` keeps owning. It can receive null, as the BadJson
    // and Nothing rows expect. An ASSERT inside it leaves only the lambda, not this test.
    if (c.restLoads) c.restLoads(root.get());
}

// A faulty value costs only itself: layer 40 leaves the node on layer 0, and a position of two
// numbers leaves it at the origin. Only a prefab that cannot be read at all, as with BadJson and
// Nothing, gives a null root. Prefabs with two faults, such as Typo and BadLayer, take two rows,
// one for each problem. Paths count from 0, so "/children/0/components/0/type" is the type of the
// first component of the first child.
const BrokenCase kBroken[] = {
    {"prefabs/BadJson.json", "prefabs/BadJson.json", "", "malformed JSON: parse error at line 3, column 49: syntax error while parsing object key - unexpected '}'; expected string literal",
     [](Node* root) { EXPECT_EQ(root, nullptr); }},
    {"prefabs/UnknownType.json", "prefabs/UnknownType.json", "/children/0/components/0/type", "unknown component type \"NoSuchThing\"",
     [](Node* root) {
         ASSERT_NE(root, nullptr);
         Node* a = root->Find("A");
         ASSERT_NE(a, nullptr);
         // The unknown component is left out, not replaced by an empty one, so the single
         // component here is the Probe with its value of 4.
         ASSERT_EQ(a->Components().size(), 1u);
         EXPECT_EQ(a->GetComponent<Probe>()->m_Value, 4);
     }},
    {"prefabs/WrongFieldType.json", "prefabs/WrongFieldType.json", "/components/0/m_Value", "expected a whole number, got a string",
     [](Node* root) {
         ASSERT_NE(root, nullptr);
         auto* p = root->GetComponent<Probe>();
         // The refused string leaves the initial value of 0, and the fields after it are still
         // read: the reference to "Child" resolves.
         EXPECT_EQ(p->m_Value, 0);
         EXPECT_EQ(p->m_Target.Get(), root->Find("Child"));
     }},
    {"prefabs/MissingAsset.json", "prefabs/MissingAsset.json", "/components/0/m_Config", "missing asset \"config/Nope.json\"",
     [](Node* root) {
         ASSERT_NE(root, nullptr);
         EXPECT_EQ(root->GetComponent<AllFields>()->m_Config, nullptr);
         // The value 8 differs from the initial 7 of m_Int, which proves it came from the file in
         // spite of the missing asset.
         EXPECT_EQ(root->GetComponent<AllFields>()->m_Int, 8);
     }},
    {"prefabs/WrongAssetType.json", "prefabs/WrongAssetType.json", "/components/0/m_Config",
     "expected an asset of type ContentTestConfig, got ContentTestOtherConfig \"config/Other.json\"",
     [](Node* root) { EXPECT_EQ(root->GetComponent<AllFields>()->m_Config, nullptr); }},
    {"prefabs/UsesUnknownConfig.json", "config/Unknown.json", "/type", "unknown asset type \"NoSuchConfig\"",
     [](Node* root) { EXPECT_EQ(root->GetComponent<AllFields>()->m_Config, nullptr); }},
    {"prefabs/BrokenReference.json", "prefabs/BrokenReference.json", "/components/0/m_Target",
     "broken reference \"Nowhere/Lid\": no such node",
     [](Node* root) {
         ASSERT_NE(root, nullptr);
         // A reference to an unknown node ends up as an empty handle, while the plain value beside
         // it is kept.
         EXPECT_EQ(root->GetComponent<Probe>()->m_Target.Get(), nullptr);
         EXPECT_EQ(root->GetComponent<Probe>()->m_Value, 6);
     }},
    {"prefabs/BrokenReference.json", "prefabs/BrokenReference.json", "/components/0/m_Peer",
     "broken reference \"Plain\": the node has no ContentTestProbe", nullptr},
    {"prefabs/MissingPrefab.json", "prefabs/MissingPrefab.json", "/children/0/prefab", "missing prefab \"prefabs/Gone.json\"",
     [](Node* root) {
         ASSERT_NE(root, nullptr);
         // The missing prefab does not remove nodes: both children are still in the tree.
         EXPECT_NE(root->Find("Ghost"), nullptr);
         EXPECT_NE(root->Find("Real"), nullptr);
     }},
    {"prefabs/Loop.json", "prefabs/Loop.json", "/children/0/prefab", "prefab \"prefabs/Loop.json\" contains itself",
     [](Node* root) { ASSERT_NE(root, nullptr); }},
    {"prefabs/Typo.json", "prefabs/Typo.json", "/components/0/m_Vallue", "unknown field \"m_Vallue\"", nullptr},
    {"prefabs/Typo.json", "prefabs/Typo.json", "/actve", "unknown field \"actve\"",
     [](Node* root) { EXPECT_TRUE(root->ActiveSelf()); }},
    {"prefabs/BadOverride.json", "prefabs/BadOverride.json", "/children/0/overrides/0/path", "no node \"Nope\" in the prefab", nullptr},
    {"prefabs/BadOverride.json", "prefabs/BadOverride.json", "/children/0/overrides/1/component", "no component ContentTestAllFields on the prefab root",
     [](Node* root) { EXPECT_EQ(root->Find("Inner")->GetComponent<Probe>()->m_Value, -1); }},
    {"prefabs/BadLayer.json", "prefabs/BadLayer.json", "/layer", "expected a layer 0..31, got 40",
     [](Node* root) { EXPECT_EQ(root->Layer(), 0); }},
    {"prefabs/BadLayer.json", "prefabs/BadLayer.json", "/transform/position", "expected an array of 3 numbers, got an array of 2",
     [](Node* root) { EXPECT_EQ(root->LocalPosition(), glm::vec3(0)); }},
    {"prefabs/Nothing.json", "prefabs/Nothing.json", "", "missing prefab \"prefabs/Nothing.json\"",
     [](Node* root) { EXPECT_EQ(root, nullptr); }},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, BrokenContentTest, ::testing::ValuesIn(kBroken));

TEST(ContentCheckerTest, GoodContentHasNoProblems) {
    // Run takes the folder itself, so no fixture sets the root here; the assets it loads stay in
    // the shared database until the Clear at the end.
    ContentReport report = ContentChecker::Run(TT_FIXTURES_DIR "/content/good");
    EXPECT_TRUE(report.Empty()) << report.ToText();
    EXPECT_EQ(ContentChecker::Summary(report), "Content check: no problems\n");
    Assets::Database().Clear();
}

TEST(ContentCheckerTest, BrokenContentReportsEveryProblemOnceWithAuthoringChecks) {
    ContentReport report = ContentChecker::Run(TT_FIXTURES_DIR "/content/broken");
    // Loading problems of every file, each once although Inner and Other are used twice.
    EXPECT_TRUE(report.Has("prefabs/BadJson.json", "", "malformed JSON"));
    EXPECT_TRUE(report.Has("config/Unknown.json", "/type", "unknown asset type"));
    EXPECT_TRUE(report.Has("prefabs/Loop.json", "/children/0/prefab", "contains itself"));
    // Authoring checks of components (at the component's place in its own file) and assets.
    EXPECT_TRUE(report.Has("prefabs/Inner.json", "/components/0", "m_Value must not be negative")) << report.ToText();
    // Speed problems come from the asset's own CheckContent, which gives no place inside the
    // document, hence the empty JSON path.
    EXPECT_TRUE(report.Has("config/Stopped.json", "", "m_Speed must be positive")) << report.ToText();
    // Compares each pair once, with j starting after i. Two problems are duplicates only if file,
    // path and message all match, so one file may still have several.
    for (std::size_t i = 0; i < report.Count(); ++i)
        for (std::size_t j = i + 1; j < report.Count(); ++j) {
            const auto& a = report.Problems()[i];
            const auto& b = report.Problems()[j];
            EXPECT_FALSE(a.file == b.file && a.jsonPath == b.jsonPath && a.message == b.message) << ContentReport::Describe(a);
        }
    std::string summary = ContentChecker::Summary(report);
    // The empty JSON path of an asset problem is printed as "/".
    EXPECT_NE(summary.find("Content problem in config/Stopped.json at /: m_Speed must be positive\n"), std::string::npos);
    // The total is taken from the report instead of a fixed number, so adding a broken fixture
    // does not upset this check.
    EXPECT_NE(summary.find("Content check: " + std::to_string(report.Count()) + " problems\n"), std::string::npos);
    Assets::Database().Clear();
}

}  // namespace

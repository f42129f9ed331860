/*
 * Checks that a live scene written to JSON loads back with the same tree, values and references.
 * The round trip goes from a fixture scene through SceneLoader into a Runtime, through SceneSaver
 * into a file in a scratch folder, and from there into a second Runtime. Further tests save a
 * single subtree and build relative paths, which are also walked by ReferenceResolver so that
 * writer and reader agree on the syntax. The asset root is set by a static call, so the fixture
 * sets it before a test and clears the database after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/content/Assets.h"
#include "engine/content/ReferenceResolver.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/SceneSaver.h"
#include "engine/core/Runtime.h"
#include "tests/engine/content/ContentTestTypes.h"

using namespace engine;
using contenttest::AllFields;
using contenttest::Config;
using contenttest::Probe;
using nlohmann::json;

namespace {

namespace fs = std::filesystem;

class SceneSaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Its own folder: tests run in parallel processes.
        dir = fs::temp_directory_path() / ("tt_content_saver_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name can match a folder left by an earlier run that had the same process id, so
        // leftovers go first.
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        // The round trip loads its saved scene with dir as the root, so the configs that scene
        // refers to must exist there too. Without options fs::copy takes the files directly in the
        // folder, not its subfolders.
        fs::copy(TT_FIXTURES_DIR "/content/good/config", dir / "config");
        Assets::SetRoot(TT_FIXTURES_DIR "/content/good");
    }
    void TearDown() override {
        Assets::Database().Clear();
        fs::remove_all(dir);
    }
    fs::path dir;
    ContentReport report;
};

TEST_F(SceneSaverTest, SavedSceneLoadsBackWithTheSameTreeAndReferences) {
    {
        // This runtime ends with the block, so nothing looked up later can come from the scene
        // that was saved.
        Runtime runtime;
        SceneLoader::LoadScene("scenes/Main.json", runtime.GetScene(), report);
        ASSERT_TRUE(report.Empty()) << report.ToText();
        json saved = SceneSaver::ToJson(runtime.GetScene(), report);
        ASSERT_TRUE(report.Empty()) << report.ToText();
        // Across roots a path starts at the top; inside one root it is relative.
        EXPECT_EQ(saved["roots"][1]["components"][0]["m_Target"], "/World/Marker");
        // Lid lies two levels below World: two steps up reach World, and Marker is its child.
        const json& lid = saved["roots"][0]["children"][0]["children"][0]["components"][0];
        EXPECT_EQ(lid["m_Target"], "../../Marker");
        ASSERT_TRUE(SceneSaver::Save(saved, dir / "scenes/Saved.json", report));
    }

    // From here the scene file and its config are both read from the scratch folder.
    Assets::SetRoot(dir);
    Runtime runtime;
    auto roots = SceneLoader::LoadScene("scenes/Saved.json", runtime.GetScene(), report);
    ASSERT_TRUE(report.Empty()) << report.ToText();
    ASSERT_EQ(roots.size(), 2u);
    Node* world = runtime.GetScene().FindRoot("World");
    Node* marker = world->Find("Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(world->Find("Box1")->LocalPosition(), glm::vec3(3, 0, 0));
    EXPECT_EQ(world->Find("Box1")->LocalScale(), glm::vec3(2));
    EXPECT_EQ(world->Find("Box1")->Layer(), 2);
    EXPECT_FALSE(world->Find("Box2")->ActiveSelf());
    EXPECT_NE(world->Find("Box1/Lid/Handle"), nullptr);
    auto* lid = world->Find("Box1/Lid")->GetComponent<Probe>();
    EXPECT_EQ(lid->m_Value, 5);
    EXPECT_EQ(lid->m_Target.Get(), marker);
    EXPECT_EQ(lid->m_Peer.Get(), world->Find("Box1")->GetComponent<Probe>());
    EXPECT_EQ(runtime.GetScene().FindRoot("Managers")->GetComponent<Probe>()->m_Target.Get(), marker);
    EXPECT_EQ(marker->GetComponent<AllFields>()->m_Config, Assets::Load<Config>("config/Fast.json"));
}

TEST_F(SceneSaverTest, ReferenceLeavingTheSavedSubtreeIsReportedAndNull) {
    Runtime runtime;
    SceneLoader::LoadScene("scenes/Main.json", runtime.GetScene(), report);
    Node* box1 = runtime.GetScene().FindRoot("World")->Find("Box1");
    ASSERT_NE(box1, nullptr);
    // A report of its own keeps the count free of anything loading added. Logging is off because a
    // problem is expected.
    ContentReport saving;
    saving.SetLogging(false);
    json saved = SceneSaver::ToJson(*box1, saving);
    // Box1's lid points at Marker, outside Box1.
    EXPECT_TRUE(saved["children"][0]["components"][0]["m_Target"].is_null());
    // Lid is a child of Box1, so this reference stays inside the saved nodes and is kept.
    EXPECT_EQ(saved["components"][0]["m_Target"], "Lid");
    ASSERT_EQ(saving.Count(), 1u) << saving.ToText();
    // The JSON path counts from the saved node: child 0 of Box1, then component 0.
    EXPECT_EQ(saving.Problems()[0].jsonPath, "/children/0/components/0");
    EXPECT_EQ(saving.Problems()[0].message, "a reference to \"World/Marker\" leaves the saved nodes and was written as null");
}

TEST_F(SceneSaverTest, RelativePaths) {
    Node root("Root");
    Node* a = root.CreateChild("A");
    Node* b = a->CreateChild("B");
    Node* c = root.CreateChild("C");
    Node* d = c->CreateChild("D");
    Node other("Other");
    Node* e = other.CreateChild("E");
    const std::vector<const Node*> roots{&root, &other};
    struct Case {
        const Node* from;
        const Node* to;
        const char* path;
    };
    // From B to D the path climbs twice to Root and goes down C/D. B and E share no root, so that
    // path starts with a slash and the root's name.
    const Case cases[] = {
        {&root, &root, "."}, {&root, b, "A/B"}, {b, &root, "../.."}, {b, d, "../../C/D"},
        {d, a, "../../A"},   {a, b, "B"},       {b, e, "/Other/E"},  {e, &root, "/Root"},
    };
    for (const auto& k : cases) {
        std::string path = SceneSaver::RelativePath(*k.from, *k.to, roots);
        EXPECT_EQ(path, k.path) << k.from->Name() << " -> " << k.to->Name();
        // And the loader's lookup walks it back to the same node.
        EXPECT_EQ(ReferenceResolver::FindNode(const_cast<Node*>(k.from), path, {&root, &other}), k.to) << path;
    }
    // Stray is neither one of the roots nor below one, so no path can name it. The empty result
    // differs from ".", which means the node itself.
    Node stray("Stray");
    EXPECT_EQ(SceneSaver::RelativePath(root, stray, roots), "");
}

}  // namespace

/*
 * Checks that content survives the way from JSON to a node tree and back, and that bad JSON is
 * reported precisely. The fixture tests build a tree from a prefab with SceneLoader, write it with
 * SceneSaver and, for the round trip, build again from the saved document. The archive tests skip
 * the scene layer and run a JsonReadArchive directly over small objects, mostly through
 * AllFields::Serialize. Problems are collected in a ContentReport, which the tests inspect for
 * file, JSON path and message, while the fields themselves show which values were kept.
 */
#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/content/JsonReadArchive.h"
#include "engine/content/JsonWriteArchive.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/SceneSaver.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"
#include "tests/engine/content/ContentTestTypes.h"

using namespace engine;
using contenttest::AllFields;
using contenttest::Config;
using contenttest::eKind;
using contenttest::Probe;
using nlohmann::json;

namespace {

// Distance between two rotations, blind to the sign of the quaternion.
float angleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negation describe the same rotation, so the smaller of the distances to
    // b and to -b counts. Without the sum, an equal rotation stored with the opposite sign would
    // measure 2 instead of 0.
    glm::vec4 x(a.x, a.y, a.z, a.w), y(b.x, b.y, b.z, b.w);
    return std::min(glm::length(x - y), glm::length(x + y));
}

// Points the asset root at the good fixtures before each test and clears the asset database
// afterwards, so assets loaded by one test are not carried into the next.
class ArchiveRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override { Assets::SetRoot(TT_FIXTURES_DIR "/content/good"); }
    void TearDown() override { Assets::Database().Clear(); }

    // The values the fixture gives; checked once after loading and again after save + reload.
    void expectFixtureValues(Node& root) {
        // Takes any root built from the fixture, so the same checks serve the first load and the
        // reload. Node and component references are compared with objects found under this root,
        // which also proves that a reloaded tree refers to its own nodes and not to those of the
        // first one.
        auto* f = root.GetComponent<AllFields>();
        ASSERT_NE(f, nullptr);
        Node* child = root.Find("Child");
        ASSERT_NE(child, nullptr);
        // The config fields are compared by pointer with these, so loading the same path again
        // must give the same object.
        auto* fast = Assets::Load<Config>("config/Fast.json");
        auto* slow = Assets::Load<Config>("config/Slow.json");
        EXPECT_FALSE(f->Enabled());
        EXPECT_TRUE(f->m_Bool);
        EXPECT_EQ(f->m_Int, -42);
        EXPECT_EQ(f->m_Byte, 200);
        // Too large for 32 bits, so a value narrowed on the way in or out would show here.
        EXPECT_EQ(f->m_Long, 9000000000LL);
        // Exact comparison is intended: the decimal text must read back as the very same float.
        EXPECT_EQ(f->m_Float, 0.1f);
        EXPECT_EQ(f->m_Double, 2.718281828459045);
        EXPECT_EQ(f->m_String, "Tidy \"Town\"");
        EXPECT_EQ(f->m_Vec2, glm::vec2(1.5f, -2.f));
        EXPECT_EQ(f->m_IVec2, glm::ivec2(3, 4));
        EXPECT_EQ(f->m_Vec3, glm::vec3(0.25f, 0.5f, 0.75f));
        EXPECT_NEAR(f->m_Color.r, 0x33 / 255.f, 1e-6f);
        EXPECT_NEAR(f->m_Color.g, 0x66 / 255.f, 1e-6f);
        EXPECT_NEAR(f->m_Color.b, 0x99 / 255.f, 1e-6f);
        EXPECT_NEAR(f->m_Color.a, 0x80 / 255.f, 1e-6f);
        // Euler angles pass through trigonometry on their way to a quaternion, so rotations are
        // compared with a tolerance, unlike the plain numbers around them.
        EXPECT_LT(angleBetween(f->m_Rotation, math::EulerToQuat({30, 45, 60})), 1e-4f);
        EXPECT_EQ(f->m_Kind, eKind::Huge);
        EXPECT_EQ(f->m_Node.Get(), child);
        EXPECT_EQ(f->m_Probe.Get(), child->GetComponent<Probe>());
        EXPECT_EQ(f->m_Config, fast);
        EXPECT_EQ(f->m_Floats, (std::vector<float>{1.f, 2.5f, -3.f}));
        EXPECT_EQ(f->m_Flags, (std::vector<bool>{true, false, true}));
        EXPECT_EQ(f->m_Kinds, (std::vector<eKind>{eKind::Large, eKind::Small}));
        // The size is asserted before the elements are indexed. The list covers a child, the root
        // itself, a deeper node and an empty reference, which must keep its slot instead of being
        // dropped.
        ASSERT_EQ(f->m_Nodes.size(), 4u);
        EXPECT_EQ(f->m_Nodes[0].Get(), child);
        EXPECT_EQ(f->m_Nodes[1].Get(), &root);
        EXPECT_EQ(f->m_Nodes[2].Get(), root.Find("Child/Grandchild"));
        EXPECT_EQ(f->m_Nodes[3].Get(), nullptr);
        EXPECT_EQ(f->m_Configs, (std::vector<Config*>{slow, nullptr}));
        EXPECT_EQ(f->m_Record.m_Count, 9);
        EXPECT_EQ(f->m_Record.m_Label, "nine");
        ASSERT_EQ(f->m_Records.size(), 2u);
        // Fields absent from an element keep the record's defaults.
        EXPECT_EQ(f->m_Records[0].m_Count, 2);
        EXPECT_EQ(f->m_Records[0].m_Label, "none");
        EXPECT_EQ(f->m_Records[1].m_Count, 1);
        EXPECT_EQ(f->m_Records[1].m_Label, "second");

        EXPECT_EQ(child->Layer(), 7);
        EXPECT_EQ(child->LocalPosition(), glm::vec3(1, 2, 3));
        EXPECT_LT(angleBetween(child->LocalRotation(), math::EulerToQuat({10, 20, 30})), 1e-4f);
        EXPECT_EQ(child->LocalScale(), glm::vec3(1, 2, 3));
        auto* probe = child->GetComponent<Probe>();
        EXPECT_EQ(probe->m_Value, 3);
        EXPECT_EQ(probe->m_Target.Get(), root.Find("Child/Grandchild"));
        // The probe refers to itself, a reference that can only be resolved to the component being
        // loaded.
        EXPECT_EQ(probe->m_Peer.Get(), probe);
        EXPECT_FALSE(root.Find("Child/Grandchild")->ActiveSelf());
    }
};

// Load, save, load, and the values are checked after both loads. The report is shared and must
// stay empty after each step, so a problem is pinned to the step that caused it. The last
// comparison catches what the field checks do not look at, since any difference between the two
// saved documents fails it.
TEST_F(ArchiveRoundTripTest, EveryFieldKindSurvivesLoadSaveAndLoad) {
    ContentReport report;
    auto loaded = SceneLoader::Build("prefabs/AllFields.json", report);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(report.Empty()) << report.ToText();
    expectFixtureValues(*loaded);

    json saved = SceneSaver::ToJson(*loaded, report);
    ASSERT_TRUE(report.Empty()) << report.ToText();
    // The saved JSON is wrapped in a Prefab in memory, so the second load depends only on what the
    // saver wrote and not on the fixture file.
    Prefab reread(saved);
    auto again = SceneLoader::Build(reread, report);
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(report.Empty()) << report.ToText();
    expectFixtureValues(*again);
    // Saving is stable: the reloaded tree writes the same document.
    EXPECT_EQ(SceneSaver::ToJson(*again, report), saved);
}

// A round trip alone would pass with any format the loader and saver agree on, so this pins the
// written text itself: enums by name, assets by path and references as node paths.
TEST_F(ArchiveRoundTripTest, SavedFormIsTheAuthoredForm) {
    ContentReport report;
    auto loaded = SceneLoader::Build("prefabs/AllFields.json", report);
    ASSERT_NE(loaded, nullptr);
    json saved = SceneSaver::ToJson(*loaded, report);
    const json& c = saved["components"][0];
    EXPECT_EQ(c["type"], "ContentTestAllFields");
    EXPECT_EQ(c["enabled"], false);
    // Compared as text because 0.1f widened to double would print as 0.10000000149011612, while
    // the shortest form that reads back to the same float is 0.1.
    EXPECT_EQ(c["m_Float"].dump(), "0.1");
    EXPECT_EQ(c["m_Kind"], "Huge");
    EXPECT_EQ(c["m_Config"], "config/Fast.json");
    EXPECT_EQ(c["m_Node"], "Child");
    EXPECT_EQ(c["m_Probe"], (json{{"node", "Child"}, {"component", "ContentTestProbe"}}));
    // Paths start at the node that owns the component: "." is that node itself and null an empty
    // reference.
    EXPECT_EQ(c["m_Nodes"], (json{"Child", ".", "Child/Grandchild", nullptr}));
    // Saved as Euler degrees and compared exactly, so a leftover from the quaternion conversion
    // such as 29.999998 would fail.
    EXPECT_EQ(c["m_Rotation"], (json{30, 45, 60}));
    const json& probe = saved["children"][0]["components"][0];
    // The same grandchild is "Child/Grandchild" in the root's list above but plain "Grandchild"
    // here, because this component sits on Child.
    EXPECT_EQ(probe["m_Target"], "Grandchild");
    EXPECT_EQ(probe["m_Peer"], (json{{"node", "."}, {"component", "ContentTestProbe"}}));
}

TEST_F(ArchiveRoundTripTest, AbsentFieldsKeepConstructorDefaults) {
    // One component with a single field set; the node's name, active state and everything else are
    // left out on purpose. None of that may be reported as a problem.
    json doc = {{"components", {{{"type", "ContentTestAllFields"}, {"m_Int", 5}}}}};
    ContentReport report;
    auto node = SceneLoader::Build(Prefab(doc), report);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(report.Empty()) << report.ToText();
    auto* f = node->GetComponent<AllFields>();
    // A freshly constructed object is the reference, so the test keeps holding when a default in
    // AllFields changes.
    AllFields defaults;
    EXPECT_EQ(f->m_Int, 5);
    EXPECT_EQ(f->m_Float, defaults.m_Float);
    EXPECT_EQ(f->m_String, defaults.m_String);
    EXPECT_EQ(f->m_Color, defaults.m_Color);
    EXPECT_EQ(f->m_Record.m_Label, defaults.m_Record.m_Label);
    EXPECT_TRUE(f->Enabled());
    EXPECT_EQ(node->Name(), "Node");
    EXPECT_TRUE(node->ActiveSelf());
}

// A colour may be an array of three or four numbers or a hex string of six or eight digits.
// Without a fourth part alpha becomes 1, and hex pairs are divided by 255, so "40" gives 64 / 255.
// The rejected forms must leave the colour at 9, 9, 9, 9, even where the first element was a good
// number.
TEST(JsonReadArchiveTest, ColourForms) {
    struct Case {
        json value;
        glm::vec4 expected;
        bool ok;
    };
    const Case cases[] = {
        {json{0.1, 0.2, 0.3, 0.4}, {0.1f, 0.2f, 0.3f, 0.4f}, true},
        {json{0.1, 0.2, 0.3}, {0.1f, 0.2f, 0.3f, 1.f}, true},
        {"#ff0000", {1, 0, 0, 1}, true},
        {"#00FF0040", {0, 1, 0, 64 / 255.f}, true},
        {"#12345", {9, 9, 9, 9}, false},
        {"#gg0000", {9, 9, 9, 9}, false},
        {json{1, 2}, {9, 9, 9, 9}, false},
        {json{1, "x", 2, 3}, {9, 9, 9, 9}, false},
    };
    for (const auto& c : cases) {
        json object = {{"m_Color", c.value}};
        ContentReport report;
        // Problems are provoked on purpose here, so logging is turned off and they are only
        // collected.
        report.SetLogging(false);
        JsonReadArchive archive(object, "colours.json", "", report);
        // Starts at 9, a value none of the accepted cases produces, so an untouched colour can be
        // told from one that was read.
        glm::vec4 colour{9, 9, 9, 9};
        archive("m_Color", colour);
        EXPECT_EQ(report.Empty(), c.ok) << c.value.dump();
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(colour[i], c.expected[i], 1e-6f) << c.value.dump();
        if (!c.ok) {
            EXPECT_TRUE(report.Has("colours.json", "/m_Color", "expected")) << report.ToText();
        }
    }
}

// Each case puts one field of the wrong kind into an otherwise empty object. Absent fields are
// silent, so exactly one problem must come out, with the whole message matched, and the checked
// fields must keep their constructor values.
TEST(JsonReadArchiveTest, WrongKindsReportAndKeepTheValue) {
    struct Case {
        const char* field;
        json value;
        const char* message;
    };
    const Case cases[] = {
        {"m_Int", "ten", "expected a whole number, got a string"},
        {"m_Int", 2.5, "expected a whole number, got 2.5"},
        {"m_Float", true, "expected a number, got a bool"},
        {"m_String", 3, "expected a string, got a number"},
        {"m_Bool", "yes", "expected a bool, got a string"},
        {"m_Vec3", json{1, 2}, "expected an array of 3 numbers, got an array of 2"},
        {"m_Vec3", "up", "expected an array of 3 numbers, got a string"},
        {"m_IVec2", json{1.5, 2}, "expected an array of 2 whole numbers, element 0 is 1.5, not a whole number"},
        {"m_Vec2", json{1, nullptr}, "expected an array of 2 numbers, element 1 is null"},
        {"m_Rotation", json{{"x", 1}}, "expected Euler angles [x, y, z] in degrees, got an object"},
        {"m_Kind", "Tiny", "unknown name \"Tiny\""},
        {"m_Kind", 1, "expected a name, got a number"},
        {"m_Floats", 1, "expected an array, got a number"},
        {"m_Record", json::array(), "expected an object, got an array"},
        {"m_Config", 12, "expected an asset path, got a number"},
    };
    for (const auto& c : cases) {
        json object = {{c.field, c.value}};
        ContentReport report;
        report.SetLogging(false);
        // The base path says where the object sits in its document, and the archive puts it in
        // front of the field name, as in "/components/0/m_Int".
        JsonReadArchive archive(object, "wrong.json", "/components/0", report);
        AllFields fields;
        AllFields defaults;
        fields.Serialize(archive);
        // Asserted rather than expected, because the lines below index the first problem.
        ASSERT_EQ(report.Count(), 1u) << c.field << ": " << report.ToText();
        EXPECT_EQ(report.Problems()[0].file, "wrong.json");
        EXPECT_EQ(report.Problems()[0].jsonPath, std::string("/components/0/") + c.field);
        EXPECT_EQ(report.Problems()[0].message, c.message);
        EXPECT_EQ(fields.m_Int, defaults.m_Int);
        EXPECT_EQ(fields.m_Float, defaults.m_Float);
        EXPECT_EQ(fields.m_String, defaults.m_String);
        EXPECT_EQ(fields.m_Kind, defaults.m_Kind);
        EXPECT_EQ(fields.m_Vec3, defaults.m_Vec3);
        EXPECT_TRUE(fields.m_Floats.empty());
    }
}

// A bad element does not shorten its array or stop the reading of the rest. The record whose count
// is "two" keeps the default count of 1, and the float that is "x" stays 0, so both arrays still
// have two elements.
TEST(JsonReadArchiveTest, ProblemsInsideArraysNameTheElement) {
    json object = {{"m_Records", json::array({json{{"m_Count", 1}}, json{{"m_Count", "two"}}})}, {"m_Floats", {1, "x"}}};
    ContentReport report;
    report.SetLogging(false);
    JsonReadArchive archive(object, "arrays.json", "", report);
    AllFields fields;
    fields.Serialize(archive);
    EXPECT_TRUE(report.Has("arrays.json", "/m_Records/1/m_Count", "expected a whole number, got a string")) << report.ToText();
    EXPECT_TRUE(report.Has("arrays.json", "/m_Floats/1", "expected a number, got a string")) << report.ToText();
    ASSERT_EQ(fields.m_Records.size(), 2u);
    EXPECT_EQ(fields.m_Records[1].m_Count, 1);
    EXPECT_EQ(fields.m_Floats, (std::vector<float>{1.f, 0.f}));
}

// Unknown keys are found wherever they sit, named by their full JSON path (escaped), and only they.
TEST(JsonReadArchiveTest, UnknownFieldsAreReportedAtTheirPathAndKnownOnesNever) {
    // Paths follow JSON Pointer, where "/" inside a key is written "~1" and "~" is written "~0":
    // the key "a/b~c" becomes "a~1b~0c". Array elements appear by index, counted from 0.
    struct Case {
        json object;
        std::vector<std::string> paths;  // every problem expected, in order
    };
    const Case cases[] = {
        {{{"m_Int", 1}, {"m_Record", {{"m_Count", 2}}}, {"m_Records", json::array({json{{"m_Label", "a"}}})}}, {}},
        {{{"m_Intt", 1}}, {"/base/m_Intt"}},
        {{{"m_Record", {{"m_Count", 2}, {"m_Cuont", 3}}}}, {"/base/m_Record/m_Cuont"}},
        {{{"m_Records", json::array({json{{"m_Count", 1}}, json{{"m_Count", 2}, {"m_Lable", "x"}}})}}, {"/base/m_Records/1/m_Lable"}},
        {{{"m_Record", {{"a/b~c", 1}}}, {"m_Records", json::array({json::object(), json::object(), json{{"x", 0}}})}},
         {"/base/m_Record/a~1b~0c", "/base/m_Records/2/x"}},
        // "type" is ignored at the top only; inside a record it is as unknown as any other key.
        {{{"type", "T"}, {"m_Record", {{"type", "T"}}}}, {"/base/m_Record/type"}},
    };
    for (const Case& c : cases) {
        ContentReport report;
        report.SetLogging(false);
        JsonReadArchive archive(c.object, "unknown.json", "/base", report);
        AllFields fields;
        fields.Serialize(archive);
        // Must come after Serialize: the archive is given only the JSON, so it learns the known
        // names from the fields that Serialize asks for. The list holds extra keys to let through
        // at the top level.
        archive.ReportUnknownFields({"type"});
        std::vector<std::string> paths;
        for (const auto& p : report.Problems()) {
            paths.push_back(p.jsonPath);
            // rfind with position 0 can match only at the start of the text, so this checks that
            // the message begins with those words.
            EXPECT_EQ(p.message.rfind("unknown field \"", 0), 0u) << p.message;
        }
        // Compares whole lists, so a missing path, an extra one or a different order fails alike.
        EXPECT_EQ(paths, c.paths) << c.object.dump();
    }
}

TEST(JsonWriteArchiveTest, FloatsAreWrittenShortestAndReadBackExactly) {
    // The values include ones without an exact binary form, a very small one and 16777216, which
    // is 2 to the 24th, where floats stop telling neighbouring whole numbers apart.
    for (float v : {0.1f, 1.f / 3.f, -2.5f, 1e-7f, 123456.789f, 16777216.f}) {
        json n = JsonWriteArchive::Number(v);
        EXPECT_EQ(n.get<float>(), v) << n.dump();
        // Limits the length as well as the value: a third widened to double would take 18
        // characters, 0.3333333432674408, where 0.33333334 is enough for a float.
        EXPECT_LE(n.dump().size(), 14u) << n.dump();
    }
}

}  // namespace

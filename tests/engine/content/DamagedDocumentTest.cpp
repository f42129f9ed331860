/*
 * Writes damaged JSON documents to a temporary content root, loads them and checks the exact
 * problem reported. Each case gets a folder of its own, which becomes the root before the load and
 * is deleted after the database has been cleared. Files under config/ go through the asset
 * database and the others through SceneLoader. The remaining tests check the parser's nesting
 * limit and comment switch directly, and then that a tree just within the limit really builds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/JsonText.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "tests/engine/content/ContentTestTypes.h"

using namespace engine;

namespace {

std::string repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

// A node tree `levels` children deep, as valid JSON.
std::string nestedChildren(int levels) {
    // Each level opens an object and an array, and the innermost "{}" adds one more, so n levels
    // nest 2n + 1 deep. Two levels give {"children": [{"children": [{}]}]}, which is 5 deep.
    return repeat("{\"children\": [", levels) + "{}" + repeat("]}", levels);
}

// The label becomes part of a folder name and also the test's name, so it must be unique in the
// table and use only letters, digits or underscores.
struct DamagedCase {
    const char* label;
    const char* file;      // written under a fresh content root, then loaded
    std::string text;
    const char* jsonPath;  // where the problem must be reported
    std::string message;   // exact text
};

class DamagedDocumentTest : public ::testing::TestWithParam<DamagedCase> {
protected:
    void SetUp() override {
        // The seed and the label keep runs and cases apart, and remove_all clears whatever an
        // earlier run with the same name left behind.
        m_root = std::filesystem::temp_directory_path() /
                 ("tt-damaged-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + GetParam().label);
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "prefabs");
        std::filesystem::create_directories(m_root / "config");
        Assets::SetRoot(m_root);
    }
    void TearDown() override {
        Assets::Database().Clear();
        std::filesystem::remove_all(m_root);
    }
    std::filesystem::path m_root;
};

// Loading never throws nor runs out of stack: each damaged document gives one problem naming the
// file, the JSON path and what was expected.
TEST_P(DamagedDocumentTest, ReportsFilePathAndExpectation) {
    const DamagedCase& c = GetParam();
    // Binary mode keeps "\n" as one byte on Windows, so the text on disk is exactly the row's. The
    // stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is loaded.
    std::ofstream(m_root / c.file, std::ios::binary) << c.text;
    ContentReport report;
    Log::Capture capture;
    // rfind with position 0 can match only at the start, which makes this a test for the "config/"
    // prefix.
    if (std::string(c.file).rfind("config/", 0) == 0) Assets::Database().Load(c.file, report);
    else SceneLoader::Build(c.file, report);
    bool exact = false;
    for (auto& p : report.Problems()) exact = exact || (p.file == c.file && p.jsonPath == c.jsonPath && p.message == c.message);
    EXPECT_TRUE(exact) << "wanted " << c.file << " at '" << c.jsonPath << "': " << c.message << "\ngot:\n" << report.ToText();
}

// Text that cannot be parsed is reported with an empty JSON path, as there is no document to point
// into, while a bad value names its field. Two number limits are involved: 1e309 is too large even
// for a double and fails in the parser, but 1e300 and -1e39 parse and are refused only when stored
// as float. In the same way 3000000000 parses but exceeds the int maximum of 2147483647. The
// deepnodes row nests 2 * 70 + 1 = 141 deep, past the limit of 128.
const DamagedCase kDamaged[] = {
    {"overflow", "prefabs/Overflow.json", "{\"name\": \"A\",\n \"layer\": 1e309}", "",
     "number overflow parsing '1e309' at line 2, column 11 (beyond the range of a double)"},
    {"negoverflow", "config/Overflow.json", "{\"type\": \"ContentTestConfig\", \"m_Speed\": -2e400}", "",
     "number overflow parsing '-2e400' at line 1, column 42 (beyond the range of a double)"},
    {"deeparrays", "prefabs/Deep.json", "{\"name\": " + repeat("[", 100000) + repeat("]", 100000) + "}", "",
     "nested deeper than 128 objects and arrays"},
    {"deepnodes", "prefabs/DeepNodes.json", nestedChildren(70), "", "nested deeper than 128 objects and arrays"},
    {"truncated", "prefabs/Truncated.json", "{\"children\": [{\"name\": \"A\"", "",
     "malformed JSON: parse error at line 1, column 27: syntax error while parsing object - unexpected end of input; "
     "expected '}'"},
    {"garbage", "prefabs/Garbage.json", "\x01\x02garbage", "",
     "malformed JSON: parse error at line 1, column 1: syntax error while parsing value - invalid literal; last read: "
     "'<U+0001>'"},
    {"hugeint", "prefabs/HugeLayer.json", "{\"layer\": 3000000000}", "/layer",
     "expected a whole number from -2147483648 to 2147483647, got 3000000000"},
    {"unsignedint", "prefabs/Unsigned.json", "{\"layer\": 18446744073709551615}", "/layer",
     "expected a whole number, got 18446744073709551615"},
    {"hugefloat", "config/HugeFloat.json", "{\"type\": \"ContentTestConfig\", \"m_Speed\": 1e300}", "/m_Speed",
     "expected a number within the float range, got 1e+300"},
    {"hugevector", "prefabs/HugeVector.json", "{\"transform\": {\"position\": [1e300, 0, 0]}}", "/transform/position",
     "expected an array of 3 numbers, element 0 is 1e+300, out of range"},
    {"hugescale", "prefabs/HugeScale.json", "{\"transform\": {\"scale\": -1e39}}", "/transform/scale",
     "expected a number within the float range, got -1e+39"},
    {"hugeangle", "prefabs/HugeAngle.json", "{\"transform\": {\"rotation\": [0, 1e40, 0]}}", "/transform/rotation",
     "expected Euler angles [x, y, z] in degrees, got an array"},
    {"wrongtype", "config/WrongType.json", "{\"type\": \"ContentTestConfig\", \"m_Speed\": \"fast\"}", "/m_Speed",
     "expected a number, got a string"},
    {"notobject", "prefabs/NotObject.json", "[1, 2]", "", "expected an object, got an array"},
};

// Names each test after its label instead of its index, so adding a row does not rename the
// others.
INSTANTIATE_TEST_SUITE_P(Table, DamagedDocumentTest, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(JsonTextTest, DepthUpToTheLimitParses) {
    nlohmann::json doc;
    std::string error;
    // Exactly k_MaxDepth brackets must pass, and the one extra pair added below must fail, which
    // pins the limit from both sides.
    std::string atLimit = repeat("[", JsonText::k_MaxDepth) + repeat("]", JsonText::k_MaxDepth);
    EXPECT_TRUE(JsonText::Parse(atLimit, doc, error)) << error;
    EXPECT_TRUE(error.empty());
    std::string past = "[" + atLimit + "]";
    EXPECT_FALSE(JsonText::Parse(past, doc, error));
    // The message spells out 128, so changing k_MaxDepth means changing this text and the rows
    // above.
    EXPECT_EQ(error, "nested deeper than 128 objects and arrays");
}

TEST(JsonTextTest, CommentsOnlyWhenAllowed) {
    nlohmann::json doc;
    std::string error;
    EXPECT_TRUE(JsonText::Parse("// note\n{\"a\": 1}", doc, error, /*comments=*/true));
    EXPECT_EQ(doc["a"], 1);
    // The text is the same as before and only the flag differs, so the failure can come from
    // nothing but the comment.
    EXPECT_FALSE(JsonText::Parse("// note\n{\"a\": 1}", doc, error, /*comments=*/false));
    EXPECT_NE(error.find("malformed JSON"), std::string::npos);
}

// A node tree as deep as the limit allows still builds, every level of it.
TEST(DeepPrefabTest, DeepestAllowedTreeBuilds) {
    auto root = std::filesystem::temp_directory_path() / "tt-deep-prefab";
    std::filesystem::create_directories(root / "prefabs");
    // With a limit of 128 this asks for 63 levels, which nest 2 * 63 + 1 = 127 deep. One more
    // level would reach 129 and be refused, hence the minus one.
    std::ofstream(root / "prefabs/Deep.json") << nestedChildren(JsonText::k_MaxDepth / 2 - 1);
    Assets::SetRoot(root);
    ContentReport report;
    auto node = SceneLoader::Build("prefabs/Deep.json", report);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(report.Empty()) << report.ToText();
    int depth = 0;
    // Follows the first child down to the childless "{}" node. The root itself is not counted, so
    // the result equals the number of levels asked for, 63.
    for (Node* n = node.get(); n->ChildCount() > 0; n = n->Child(0)) ++depth;
    EXPECT_EQ(depth, JsonText::k_MaxDepth / 2 - 1);
    Assets::Database().Clear();
    std::filesystem::remove_all(root);
}

}  // namespace

/*
 * Checks JsonText::ParseCbor against the CBOR writer and reader of nlohmann::json. The first test
 * encodes a range of documents with the library and requires ParseCbor to rebuild what the
 * library's own reader gives, compared level by level. The second feeds it truncated, hand-made
 * and too deeply nested images and checks the exact refusal. Both use the same array builder to
 * stand on either side of the depth limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/JsonText.h"

using engine::JsonText;
using nlohmann::json;

namespace {

// Same values and the same number kinds (unsigned, signed, float) all the way down.
void expectSameDocument(const json& a, const json& b, const std::string& where = "") {
    // The library's == calls 1 and 1.0 equal, so the kinds are compared before the values. A
    // failed ASSERT returns from this call only, so the caller goes on with the remaining members
    // and can report further differences.
    ASSERT_EQ(a.type(), b.type()) << where << ": " << a.dump() << " vs " << b.dump();
    if (a.is_object()) {
        // Equal sizes together with each key of `a` being present in `b` mean that the key sets
        // are the same, so `b` need not be walked as well.
        ASSERT_EQ(a.size(), b.size()) << where;
        for (auto it = a.begin(); it != a.end(); ++it) {
            ASSERT_TRUE(b.contains(it.key())) << where << "/" << it.key();
            expectSameDocument(it.value(), b.at(it.key()), where + "/" + it.key());
        }
    } else if (a.is_array()) {
        ASSERT_EQ(a.size(), b.size()) << where;
        for (std::size_t i = 0; i < a.size(); ++i) expectSameDocument(a[i], b[i], where + "/" + std::to_string(i));
    } else if (a.is_number_float() && std::isnan(a.get<double>())) {
        // NaN is not equal to itself, so it would fail the plain comparison below even when it was
        // read correctly.
        EXPECT_TRUE(std::isnan(b.get<double>())) << where;
    } else {
        EXPECT_EQ(a, b) << where;
    }
}

// The innermost empty array counts as the first level, which is why the loop starts at 1: a depth
// of 3 gives [[[]]].
json nestedArrays(int depth) {
    json doc = json::array();
    for (int i = 1; i < depth; ++i) doc = json::array({doc});
    return doc;
}

// Whatever the writer makes comes back as the library's own reader would give it.
TEST(JsonTextCborTest, DocumentsComeBackWithTheirValuesAndNumberKinds) {
    // The values sit around the points where CBOR changes its encoding: 23 fits in the first byte
    // and 24 needs another, 65535 is the last to fit in two bytes, and a text of 70000 bytes needs
    // a four-byte length. 0.5 survives being narrowed to a 32-bit float while 0.1 does not. The
    // nested arrays reach exactly k_MaxDepth, which must still be accepted.
    const json documents[] = {
        json::parse(R"({"name": "Box", "active": false, "layer": 3, "nothing": null,
                        "transform": {"position": [0, -0.05, 0.6], "scale": 1.5e-7}, "children": [], "components": [{}]})"),
        json{{"small", 23}, {"byte", 24}, {"short", 65535}, {"word", 4294967296ull},
             {"max", std::numeric_limits<std::uint64_t>::max()}, {"minus", -1}, {"minusByte", -25}, {"minusShort", -256},
             {"min", std::numeric_limits<std::int64_t>::min()}},
        json{{"float", 0.5}, {"double", 0.1}, {"big", 1e300}, {"tiny", -4.9e-324}, {"inf", std::numeric_limits<double>::infinity()},
             {"nan", std::numeric_limits<double>::quiet_NaN()}, {"zero", -0.0}},
        json{{"text", std::string("caf\xc3\xa9 \xe2\x9c\x93 with a ") + '\0' + " inside"}, {"long", std::string(70000, 'x')}, {"", ""}},
        json{{"z", 1}, {"a", 2}, {"m", json::array({json::object(), json::array(), "", false, true})}},
        json::binary({1, 2, 3, 255}),
        json::array({1, -1, 1.25, "s", nullptr}),
        nestedArrays(JsonText::k_MaxDepth),
        json("a document of one string"),
    };
    for (const json& doc : documents) {
        std::vector<std::uint8_t> cbor = json::to_cbor(doc);
        json ours;
        // Starts out non-empty to show that a successful parse clears an old message.
        std::string error = "stale";
        ASSERT_TRUE(JsonText::ParseCbor(cbor.data(), cbor.size(), ours, error)) << error << " " << doc.dump().substr(0, 80);
        EXPECT_TRUE(error.empty());
        // The yardstick is from_cbor and not `doc`, because the number kind can change on the way:
        // the int 23 is a signed number in `doc`, but CBOR stores it as unsigned and the library
        // reads it back so.
        expectSameDocument(json::from_cbor(cbor), ours);
    }
}

// A damaged image is refused with a reason, whatever byte it stops at, and leaves `out` alone.
TEST(JsonTextCborTest, DamagedImagesAreRefusedWithAReason) {
    const json doc = json::parse(R"({"a": [1, -2, 3.5, "four", {"five": [true, null]}], "b": "x", "c": 1e300})");
    const std::vector<std::uint8_t> cbor = json::to_cbor(doc);
    // Takes each proper prefix, the empty one included. No such prefix of a CBOR item is a
    // complete item, so every cut has to fail.
    for (std::size_t cut = 0; cut < cbor.size(); ++cut) {
        json out = "untouched";
        std::string error;
        EXPECT_FALSE(JsonText::ParseCbor(cbor.data(), cut, out, error)) << cut;
        // rfind with position 0 matches only at the start, so this asks whether the message begins
        // with the prefix. The rest depends on where the cut fell.
        EXPECT_EQ(error.rfind("malformed CBOR: ", 0), 0u) << cut << ": " << error;
        EXPECT_EQ(out, "untouched") << cut;
    }
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // Each image has one expected reason, and its message is compared in full. The last two
    // declare far more content than they carry and must be reported just like a truncated image.
    const Case cases[] = {
        {{0x01, 0x02}, "bytes after the document"},
        {{0xc1, 0x01}, "a tag"},
        {{0x9f, 0x01, 0xff}, "indefinite or reserved length"},
        {{0xa1, 0x01, 0x02}, "an object key that is not a string"},
        {{0xf0}, "an unknown simple value"},
        {{0x3b, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, "a negative number beyond 64 bits"},
        {{0x9b, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff}, "cut short"},
        {{0x7a, 0xff, 0xff, 0xff, 0xff, 0x61}, "cut short"},
    };
    for (const Case& c : cases) {
        json out;
        std::string error;
        EXPECT_FALSE(JsonText::ParseCbor(c.bytes.data(), c.bytes.size(), out, error)) << c.reason;
        EXPECT_EQ(error, std::string("malformed CBOR: ") + c.reason);
    }
    // One level more than the deepest document accepted above. The bytes themselves are well
    // formed, so the message comes without the "malformed CBOR" prefix.
    std::vector<std::uint8_t> deep = json::to_cbor(nestedArrays(JsonText::k_MaxDepth + 1));
    json out;
    std::string error;
    EXPECT_FALSE(JsonText::ParseCbor(deep.data(), deep.size(), out, error));
    EXPECT_EQ(error, "nested deeper than " + std::to_string(JsonText::k_MaxDepth) + " objects and arrays");
}

}  // namespace

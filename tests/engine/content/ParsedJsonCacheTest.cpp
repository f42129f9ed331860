/*
 * Checks the on-disk cache of parsed JSON over several simulated runs. A run opens a
 * ParsedJsonCache on the cache file, reads content through an AssetDatabase that uses it and,
 * where a later run depends on it, saves. The next run opens a new cache object on the same file
 * and must give the same documents as parsing the text, with the hit and miss counts telling where
 * they came from. Between runs the tests edit, break or delete content, or damage the cache file
 * itself. Content and cache lie side by side in a temporary directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ParsedJsonCache.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class ParsedJsonCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests running at the same time out of each other's
        // files. The directory is still removed first, since an interrupted run may have left one
        // of the same name behind.
        dir = std::filesystem::temp_directory_path() /
              ("tt-jsoncache-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "content" / "config");
        // The two files cover unsigned, negative and floating numbers, null, nesting, an escaped
        // character and a leading comment, so a cached copy has many ways to differ from the
        // parsed text.
        write("config/A.json", R"({"type": "Whatever", "speed": 2.5, "count": 3, "neg": -4, "names": ["x", "y"], "nested": {"on": true, "off": null}})");
        write("config/B.json", "// comments are allowed in content\n{\"list\": [1, 2.0, 1e-3, \"\\u00e9\"]}");
        cacheFile = dir / "cache.bin";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void write(const std::string& path, const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the next read. Binary mode keeps the bytes exactly as given.
        std::ofstream(dir / "content" / path, std::ios::binary) << text;
    }
    // Reads one file the way content loading does, through a database using the cache.
    bool readOne(ParsedJsonCache* cache, const char* path, nlohmann::json& doc, ContentReport& report) const {
        // A new database for each read, so a document can't come from an earlier database's
        // memory: it is either parsed from text or served by the given cache. A null cache means
        // plain parsing.
        AssetDatabase db;
        db.SetRoot(dir / "content");
        db.UseParsedCache(cache);
        return db.ReadJson(path, doc, report);
    }
    // Reads every file, each through a database using the cache.
    std::vector<nlohmann::json> readAll(ParsedJsonCache* cache) const {
        // The order is fixed and the tests index by it: 0 is A.json and 1 is B.json.
        std::vector<nlohmann::json> docs;
        for (const char* path : {"config/A.json", "config/B.json"}) {
            nlohmann::json doc;
            ContentReport report;
            EXPECT_TRUE(readOne(cache, path, doc, report)) << report.ToText();
            docs.push_back(std::move(doc));
        }
        return docs;
    }
    std::vector<std::uint8_t> cacheBytes() const {
        std::ifstream in(cacheFile, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeCache(const std::vector<std::uint8_t>& bytes) const {
        // Truncates, so that a shorter image leaves no tail of the previous file behind it.
        std::ofstream(cacheFile, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                          static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path dir, cacheFile;
};

TEST_F(ParsedJsonCacheTest, ASecondRunServesTheSameDocumentsFromTheCache) {
    // Parsed without any cache, this is the reference for both runs below.
    const auto fromText = readAll(nullptr);
    {
        ParsedJsonCache first(cacheFile);
        EXPECT_EQ(readAll(&first), fromText);
        EXPECT_EQ(first.Hits(), 0u);
        first.Save(dir / "content");
    }
    // Opened after the first run, which began with no cache file, so it covers only the run that
    // reads a good cache. That run must log nothing.
    Log::Capture capture;
    ParsedJsonCache second(cacheFile);
    const auto fromCache = readAll(&second);
    EXPECT_EQ(second.Hits(), 2u);
    EXPECT_EQ(second.Misses(), 0u);
    ASSERT_EQ(fromCache, fromText);
    // Number kinds survive as parsed from text: unsigned, signed and floating stay apart.
    EXPECT_TRUE(fromCache[0]["count"].is_number_unsigned());
    EXPECT_TRUE(fromCache[0]["neg"].is_number_integer());
    // The list entry is written 2.0. The comparison above would let an integer 2 pass, so the kind
    // is checked separately.
    EXPECT_TRUE(fromCache[1]["list"][1].is_number_float());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(ParsedJsonCacheTest, AnEditedFileIsParsedAgainEvenAtTheSameSize) {
    {
        ParsedJsonCache first(cacheFile);
        readAll(&first);
        first.Save(dir / "content");
    }
    // The first list entry changes from 1 to 7, which leaves the length as it was, so comparing
    // sizes can't reveal the edit.
    write("config/B.json", "// comments are allowed in content\n{\"list\": [7, 2.0, 1e-3, \"\\u00e9\"]}");
    ParsedJsonCache second(cacheFile);
    const auto docs = readAll(&second);
    EXPECT_EQ(docs[1]["list"][0], 7);
    // A.json is unchanged and is the hit; B.json is the miss and is parsed again.
    EXPECT_EQ(second.Hits(), 1u);
    EXPECT_EQ(second.Misses(), 1u);
    // This save has to store the new B.json and also keep A.json, which was only served from the
    // cache in this run. The third run shows both through its two hits.
    second.Save(dir / "content");
    ParsedJsonCache third(cacheFile);
    EXPECT_EQ(readAll(&third)[1]["list"][0], 7);
    EXPECT_EQ(third.Hits(), 2u);
}

TEST_F(ParsedJsonCacheTest, ABrokenFileIsNeverCachedAndReportsTheSameProblemEveryRun) {
    // The comma before the closing bracket makes this invalid JSON.
    write("config/B.json", "{\"list\": [1, 2,]}");
    std::string problems[2];
    // Both rounds use the same cache file and save to it, so a failure stored by the first would
    // change what the second reports.
    for (std::string& problem : problems) {
        ParsedJsonCache cache(cacheFile);
        nlohmann::json doc;
        ContentReport report;
        EXPECT_FALSE(readOne(&cache, "config/B.json", doc, report));
        problem = report.ToText();
        cache.Save(dir / "content");
    }
    // Two empty reports would be equal as well, so the comparison below proves something only if
    // there is text.
    EXPECT_FALSE(problems[0].empty());
    EXPECT_EQ(problems[0], problems[1]);
}

// Any damage to the cache costs one log line and a read of the JSON files, never a wrong document.
TEST_F(ParsedJsonCacheTest, ADamagedCacheIsReportedOnceIgnoredAndRebuilt) {
    const auto fromText = readAll(nullptr);
    std::vector<std::uint8_t> good;
    {
        ParsedJsonCache first(cacheFile);
        readAll(&first);
        first.Save(dir / "content");
        good = cacheBytes();
    }
    // The code below reads fixed offsets and strips 8 bytes from the end, which needs an image of
    // some length.
    ASSERT_GT(good.size(), 40u);
    // Damage behind a checksum that still holds: the reader must not trust the checksum alone.
    auto resealed = [&](std::vector<std::uint8_t> bytes) {
        // The last 8 bytes are the hash of all the bytes before them, stored lowest byte first.
        // They are dropped, computed again over the changed content and appended in the same
        // order.
        bytes.resize(bytes.size() - 8);
        const std::uint64_t sum = ParsedJsonCache::Hash(bytes.data(), bytes.size());
        for (int k = 0; k < 8; ++k) bytes.push_back(static_cast<std::uint8_t>((sum >> (8 * k)) & 0xffu));
        return bytes;
    };
    // magic, version, count; then the first entry's path length, path, hash, size, document length.
    const std::size_t firstPathLength = good[16] | (good[17] << 8);
    // The header takes 16 bytes and the path length 4, so the path begins at 20. With a 13-byte
    // path such as config/A.json the document begins at 20 + 13 + 8 + 8 + 4 = 53.
    const std::size_t firstDocument = 20 + firstPathLength + 8 + 8 + 4;
    std::vector<std::uint8_t> otherVersion = good, undecodable = good;
    // Offset 4 is where the version begins, right after the magic. Flipping a bit gives a
    // different version whatever the current one is.
    otherVersion[4] ^= 0x01;
    undecodable[firstDocument] = 0xff;  // a CBOR "break" where a document begins
    struct Damage {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Only the last two get a renewed checksum, so that the version check and the document
    // decoding are reached. The entry at index 3 is still intact here and is changed after the
    // table is built.
    std::vector<Damage> damages = {
        {"empty", {}},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
        {"not a cache", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', ' ', 't', 'h', 'i', 's', ' ', 'i', 's', ' ', 'n', 'o', 't', '!'}},
        {"one byte flipped", good},
        {"another version", resealed(otherVersion)},
        {"undecodable document", resealed(undecodable)},
    };
    // Index 3 is the "one byte flipped" entry, so the order of the table matters. Its checksum is
    // deliberately left stale.
    damages[3].bytes[good.size() / 2] ^= 0x20;
    for (const Damage& d : damages) {
        writeCache(d.bytes);
        {
            Log::Capture capture;
            ParsedJsonCache cache(cacheFile);
            EXPECT_EQ(readAll(&cache), fromText) << d.name;
            // One warning for the whole run, although two files are looked up in the damaged
            // cache.
            EXPECT_EQ(capture.Count(LogLevel::Warning), 1u) << d.name;
            ASSERT_FALSE(capture.Lines().empty()) << d.name;
            EXPECT_NE(capture.Lines().front().text.find(cacheFile.string()), std::string::npos) << d.name;
            // Saving replaces the damaged file. The block then ends, so the first capture and
            // cache are gone before the next run opens its own and has to find a quiet, complete
            // cache.
            cache.Save(dir / "content");
        }
        Log::Capture capture;
        ParsedJsonCache rebuilt(cacheFile);
        EXPECT_EQ(readAll(&rebuilt), fromText) << d.name;
        EXPECT_EQ(rebuilt.Hits(), 2u) << d.name;
        EXPECT_TRUE(capture.Lines().empty()) << d.name;
    }
}

TEST_F(ParsedJsonCacheTest, AFileRemovedFromTheContentLeavesTheCacheOnTheNextSave) {
    {
        ParsedJsonCache first(cacheFile);
        readAll(&first);
        first.Save(dir / "content");
    }
    const auto before = cacheBytes().size();
    std::filesystem::remove(dir / "content" / "config" / "A.json");
    write("config/B.json", "{\"list\": []}");
    ParsedJsonCache second(cacheFile);
    nlohmann::json doc;
    ContentReport report;
    // Only B.json is read in this run. A.json is never asked for, so it is up to the save, which
    // is given the content folder, to drop its entry.
    ASSERT_TRUE(readOne(&second, "config/B.json", doc, report));
    second.Save(dir / "content");
    ParsedJsonCache third(cacheFile);
    EXPECT_LT(cacheBytes().size(), before);
    // Find is called directly with the path and the file's text, because an entry counts only for
    // the text it was made from.
    EXPECT_TRUE(third.Find("config/B.json", "{\"list\": []}", doc));
    EXPECT_FALSE(third.Find("config/A.json", "", doc));
}

}  // namespace

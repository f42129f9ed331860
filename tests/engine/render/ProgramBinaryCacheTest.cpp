/*
 * Checks that compiled shader programs survive a round trip through a cache file, and that an
 * unusable file costs one warning and serves nothing. Each test works in its own temporary folder;
 * the fixture's helpers save two known programs, read or replace the raw bytes, and compare what a
 * reopened cache returns. A table of edits to those bytes drives one parameterised test, which
 * opens the edited file, stores the programs again and reopens the result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/content/ParsedJsonCache.h"
#include "engine/core/Log.h"
#include "engine/render/ProgramBinaryCache.h"

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

class ProgramBinaryCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tt-programcache-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier run with the same process id would otherwise hand this test
        // a stale cache. create_directories also makes parents, which parameterised tests need
        // because their names contain a slash, as in "OneWarningNoProgramAndARebuiltCache/Empty".
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        file = dir / "shader-cache.bin";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    Bytes fileBytes() const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeFile(const Bytes& bytes) const {
        // The temporary stream closes at the end of the statement, so its buffer is flushed before
        // a cache opens the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                     static_cast<std::streamsize>(bytes.size()));
    }
    // Two programs saved by driver "A".
    void saveTwo() const {
        ProgramBinaryCache c(file, "A");
        c.Store(1, {7, {1, 2, 3}});
        // A length of 300 does not fit in one byte, so a length cut to 8 bits would show up here.
        c.Store(2, {8, Bytes(300, 9)});
        ASSERT_TRUE(c.Save());
    }
    static void expectTwo(const ProgramBinaryCache& c) {
        const ProgramBinaryCache::Binary* one = c.Find(1);
        const ProgramBinaryCache::Binary* two = c.Find(2);
        ASSERT_NE(one, nullptr);
        ASSERT_NE(two, nullptr);
        EXPECT_EQ(one->format, 7u);
        EXPECT_EQ(one->bytes, (Bytes{1, 2, 3}));
        EXPECT_EQ(two->format, 8u);
        EXPECT_EQ(two->bytes, Bytes(300, 9));
    }

    std::filesystem::path dir, file;
};

}  // namespace

TEST_F(ProgramBinaryCacheTest, KeepsProgramsForTheSameDriverAndSaysNothing) {
    {
        Log::Capture log;
        ProgramBinaryCache none(file, "A");  // no file yet: a first start
        EXPECT_EQ(none.Find(1), nullptr);
        EXPECT_TRUE(none.Save());  // nothing stored: nothing written
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_TRUE(log.Lines().empty());
    }
    saveTwo();
    Log::Capture log;
    ProgramBinaryCache again(file, "A");
    expectTwo(again);
    EXPECT_EQ(again.Keys(), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file) += ".new"));
}

TEST_F(ProgramBinaryCacheTest, SourcesAreKeyedEachOnItsOwn) {
    const std::uint64_t key = ProgramBinaryCache::SourceHash("void main(){}", "out vec4 c;");
    EXPECT_EQ(key, ProgramBinaryCache::SourceHash("void main(){}", "out vec4 c;"));
    EXPECT_NE(key, ProgramBinaryCache::SourceHash("void main(){} ", "out vec4 c;"));
    // The joined text equals that of the first pair, so the hash must also depend on where one
    // source ends and the other begins.
    EXPECT_NE(key, ProgramBinaryCache::SourceHash("void main(){}out vec4 c;", ""));
    EXPECT_NE(key, ProgramBinaryCache::SourceHash("out vec4 c;", "void main(){}"));
}

// Each way a cache file can be unusable: one warning, no program served from it, and a cache
// rebuilt by the next save that the following start reads without a word.
struct Damage {
    const char* name;
    std::function<Bytes(Bytes)> apply;
};

class ProgramBinaryCacheDamage : public ProgramBinaryCacheTest, public ::testing::WithParamInterface<Damage> {};

namespace {

// Rewrites the trailing checksum so only the damage inside is left to find.
Bytes resealed(Bytes b) {
    // Needs at least 8 bytes, since b.size() - 8 would wrap round below that.
    const std::uint64_t sum = ParsedJsonCache::Hash(b.data(), b.size() - 8);
    std::memcpy(b.data() + b.size() - 8, &sum, 8);
    return b;
}

// Edits passed through resealed() carry a matching checksum, so the loader has to notice the
// version, length, leftover bytes or driver name by itself. Offsets follow the layout spelled out
// under HugeLength: the version starts at byte 8 and the driver's text at 8 + 4 + 8 = 20.
const Damage k_Damages[] = {
    {"Empty", [](Bytes) { return Bytes{}; }},
    {"CutShort", [](Bytes b) { return Bytes(b.begin(), b.begin() + static_cast<long>(b.size() / 2)); }},
    {"ForeignFile", [](Bytes) { const std::string t = "{\"not\": \"a shader cache\"}"; return Bytes(t.begin(), t.end()); }},
    {"OneFlippedByte", [](Bytes b) { b[b.size() / 2] ^= 0x10; return b; }},
    {"OtherLayoutVersion", [](Bytes b) { b[8] += 1; return resealed(b); }},
    {"HugeLength", [](Bytes b) {
         // The first entry's length (after magic, version, driver "A", count, key and format).
         const std::size_t at = 8 + 4 + 8 + 1 + 8 + 8 + 4;
         // 2 to the power of 40 is far beyond the few hundred bytes in the file, so the length has
         // to be checked against what remains before it is used.
         const std::uint64_t huge = 1ull << 40;
         std::memcpy(b.data() + at, &huge, 8);
         return resealed(b);
     }},
    {"BytesAfterTheLastProgram", [](Bytes b) { b.insert(b.end() - 8, 5, 0); return resealed(b); }},
    {"AnotherDriver", [](Bytes b) { b[8 + 4 + 8] = 'B'; return resealed(b); }},
};

}  // namespace

TEST_P(ProgramBinaryCacheDamage, OneWarningNoProgramAndARebuiltCache) {
    saveTwo();
    writeFile(GetParam().apply(fileBytes()));
    {
        Log::Capture log;
        ProgramBinaryCache damaged(file, "A");
        EXPECT_EQ(damaged.Find(1), nullptr);
        EXPECT_EQ(damaged.Find(2), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // the line starts with this text.
        EXPECT_EQ(log.Lines()[0].text.rfind("Shader cache " + file.string() + " is not usable (", 0), 0u) << log.Lines()[0].text;
        damaged.Store(1, {7, {1, 2, 3}});
        damaged.Store(2, {8, Bytes(300, 9)});
        EXPECT_TRUE(damaged.Save());
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    }
    Log::Capture log;
    ProgramBinaryCache rebuilt(file, "A");
    expectTwo(rebuilt);
    EXPECT_TRUE(log.Lines().empty());
}

// These names become part of the test names, where googletest accepts only letters, digits and
// underscores, without duplicates.
INSTANTIATE_TEST_SUITE_P(Files, ProgramBinaryCacheDamage, ::testing::ValuesIn(k_Damages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramBinaryCacheTest, ProgramsTheDriverRefusesGoWithOneWarning) {
    saveTwo();
    {
        Log::Capture log;
        ProgramBinaryCache c(file, "A");
        c.Reject(1);
        c.Reject(2);
        c.Reject(3);  // never stored: nothing to say
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_EQ(c.Find(1), nullptr);
        EXPECT_TRUE(c.Save());
    }
    // Reopening shows that the rejections reached the file, and not just the cache object in
    // memory.
    ProgramBinaryCache after(file, "A");
    EXPECT_TRUE(after.Keys().empty());
}

TEST_F(ProgramBinaryCacheTest, AFolderThatCannotBeWrittenCostsOneWarning) {
    // The subfolder is never created, so the save has nowhere to write. dir keeps its value, and
    // TearDown still removes the right folder.
    file = dir / "missing-folder" / "shader-cache.bin";
    Log::Capture log;
    ProgramBinaryCache c(file, "A");
    c.Store(1, {7, {1}});
    EXPECT_FALSE(c.Save());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(c.Save());  // not retried until something changes
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

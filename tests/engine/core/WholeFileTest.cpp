/*
 * Checks that WholeFile reads a file byte for byte and replaces one completely or not at all. The
 * tests work on real files in a scratch folder under the system's temporary directory, and give
 * most reads a buffer with stale contents so that leftovers would show. The folder's name holds
 * the process id but not the test's name, so tests of one process share it and rely on the removal
 * that ends each of them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/WholeFile.h"

using engine::WholeFile;

namespace {

// Creates the folder on every call, but not the named file. An empty name gives the folder with a
// trailing separator, so parent_path() of that is the folder itself.
std::filesystem::path scratch(const std::string& name) {
    std::string folder = "tt_wholefile_";
    folder += std::to_string(::getpid());
    auto dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::create_directories(dir);
    return dir / name;
}

// Every byte comes back, at sizes around the buffer sizes a reader might use, with zeros inside.
TEST(WholeFileTest, ReadsEveryByteOfFilesOfAnySize) {
    for (std::size_t size : {0u, 1u, 7u, 4095u, 4096u, 4097u, 65536u, 300001u}) {
        std::string bytes(size, '\0');
        // 131 is odd, so the values run through all 256 bytes before they repeat. The first zero
        // falls at index 211.
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131u + 7u) % 256u);
        auto file = scratch(std::to_string(size) + ".bin");
        // The unnamed stream is closed when this statement ends, so the bytes are in the file
        // before it is read.
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::string text = "stale";
        ASSERT_TRUE(WholeFile::Read(file, text)) << size;
        EXPECT_EQ(text, bytes) << size;
        std::vector<std::uint8_t> raw{1, 2, 3};
        ASSERT_TRUE(WholeFile::Read(file, raw)) << size;
        EXPECT_EQ(std::string(raw.begin(), raw.end()), bytes) << size;
    }
    std::filesystem::remove_all(scratch("").parent_path());
}

TEST(WholeFileTest, MissingFilesAndFoldersAreNotRead) {
    auto folder = scratch("folder.json");
    std::filesystem::create_directories(folder);
    // On POSIX systems opening a folder for reading can succeed and only the read fail, so it is a
    // separate case from a missing file.
    for (const auto& path : {scratch("absent.json"), folder}) {
        std::string text = "stale";
        EXPECT_FALSE(WholeFile::Read(path, text)) << path;
        EXPECT_TRUE(text.empty()) << path;
    }
    std::filesystem::remove_all(scratch("").parent_path());
}

// A replaced file holds the new bytes whole; a replace that cannot write (its folder is gone, or
// the target is a folder) keeps what was there and leaves no copy beside it.
TEST(WholeFileTest, ReplaceWritesWholeOrKeepsTheOldFile) {
    const std::vector<std::uint8_t> next{9, 8, 7, 0, 6};
    auto file = scratch("cache.bin");
    std::ofstream(file, std::ios::binary) << "old";
    std::error_code error;
    ASSERT_TRUE(WholeFile::Replace(file, next, error)) << error.message();
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(WholeFile::Read(file, back));
    EXPECT_EQ(back, next);

    auto folder = scratch("a-folder");
    // The subfolder shows afterwards that the failed replace kept the contents.
    std::filesystem::create_directories(folder / "inside");
    EXPECT_FALSE(WholeFile::Replace(folder, next, error));
    EXPECT_TRUE(error);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "inside"));
    EXPECT_FALSE(WholeFile::Replace(scratch("gone") / "cache.bin", next, error));
    EXPECT_TRUE(error);
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(scratch("").parent_path())) entries += entry.exists() ? 1 : 0;
    // The two are cache.bin and a-folder; the listing does not descend, so "inside" is not
    // counted.
    EXPECT_EQ(entries, 2u) << "a temporary copy was left behind";
    std::filesystem::remove_all(scratch("").parent_path());
}

}  // namespace

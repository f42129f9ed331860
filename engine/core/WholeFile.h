#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace engine {

// Reads a file whole with one open, one size query and one read (content is read at every
// start, so the stream library's seeks and buffer copies are skipped).
class WholeFile {
public:
    // False when the file cannot be opened or read (then `out` is empty); a directory is not a file.
    static bool Read(const std::filesystem::path& file, std::string& out);
    static bool Read(const std::filesystem::path& file, std::vector<std::uint8_t>& out);
    // Writes `bytes` beside `file` and renames them over it, so a reader sees the old file or the
    // new one whole; false (with the reason in `error`) leaves the old file and no stray copy.
    static bool Replace(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::error_code& error);
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Linked shader programs kept from one run to the next in one file, as the GL driver hands them
// out (glGetProgramBinary), each under a hash of its shaders' sources, the whole file made for one
// driver (vendor, renderer, version). Another driver's file, a damaged one or a binary the driver
// refuses costs one log line and a compile; the file is rewritten whole on the next Save. Holds
// bytes only: the GL calls are the renderer's.
class ProgramBinaryCache {
public:
    struct Binary {
        std::uint32_t format = 0;
        std::vector<std::uint8_t> bytes;
    };

    ProgramBinaryCache(std::filesystem::path file, std::string driver);

    // The binary stored for these sources by this driver; null if there is none.
    const Binary* Find(std::uint64_t sourceHash) const;
    void Store(std::uint64_t sourceHash, Binary binary);
    // The driver would not load the binary it once gave (an update that kept its version string):
    // the entry goes, and the cache says so once.
    void Reject(std::uint64_t sourceHash);
    // Writes the file when something changed since it was read (to a temporary, then renamed, so
    // a reader never sees half a file); false and one log line when it cannot be written.
    bool Save();

    const std::filesystem::path& File() const { return m_file; }
    std::vector<std::uint64_t> Keys() const;
    static std::uint64_t SourceHash(std::string_view vertexSource, std::string_view fragmentSource);
    // The file's layout version: a build that changes the layout ignores older files (logged once).
    static constexpr std::uint32_t k_Version = 1;

private:
    void read();
    void dropAll(const std::string& why);
    // One log line per cache, however many of its entries are unusable.
    void report(const std::string& why);

    std::filesystem::path m_file;
    std::string m_driver;
    std::unordered_map<std::uint64_t, Binary> m_entries;
    bool m_dirty = false;
    bool m_reported = false;
};

}  // namespace engine

#pragma once
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Parsed content documents kept from one run to the next in one binary file (CBOR per document),
// each under the hash and size of the JSON text it was parsed from: a document is served only
// for exactly that text, so an edited file is always parsed again. A damaged or foreign file
// is reported in one log line and ignored; it is rewritten whole on the next Save.
class ParsedJsonCache {
public:
    explicit ParsedJsonCache(std::filesystem::path file);

    // The document parsed earlier from this very `text` of `path`; false if there is none.
    bool Find(const std::string& path, std::string_view text, nlohmann::json& out);
    // Keeps `text`, just parsed without a problem, for the next run. Only the text is copied here
    // (a level loads mid-frame); it is parsed and encoded again when the cache is saved.
    void Store(const std::string& path, std::string_view text);
    // Writes the file when something was stored since it was read (to a temporary, then renamed,
    // so a reader never sees half a file); drops entries whose file is gone under `contentRoot`.
    void Save(const std::filesystem::path& contentRoot);

    const std::filesystem::path& File() const { return m_file; }
    std::size_t Hits() const { return m_hits; }
    std::size_t Misses() const { return m_misses; }

    // 64-bit hash of bytes, a word at a time (the staleness check and the file's own checksum).
    static std::uint64_t Hash(const void* data, std::size_t size);
    // The file's layout version: a build that changes the layout ignores older files (logged once).
    static constexpr std::uint32_t k_Version = 1;

private:
    struct Entry {
        std::uint64_t hash = 0;
        std::uint64_t size = 0;
        std::size_t offset = 0;  // into m_fileBytes, when `fresh` is empty
        std::size_t length = 0;
        std::vector<std::uint8_t> fresh;  // encoded in this run
        std::string text;                 // stored in this run, encoded on Save
    };
    void read();
    // One log line per cache, however many of its entries are unusable.
    void report(const std::string& why);
    void dropAll(const std::string& why);

    std::filesystem::path m_file;
    std::vector<std::uint8_t> m_fileBytes;
    std::unordered_map<std::string, Entry> m_entries;
    bool m_dirty = false;
    bool m_reported = false;
    std::size_t m_hits = 0;
    std::size_t m_misses = 0;
};

}  // namespace engine

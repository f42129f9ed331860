/*
 * Loads the whole cache file into a hash map at construction and works in memory until Save()
 * writes the map back. The file holds a magic, a version, the driver string, an entry count, the
 * entries, and last a 64-bit hash of all that comes before. A file that fails a check empties the
 * map and marks it dirty, so the next Save() replaces it, while a missing file leaves the map
 * empty and not dirty. Store() and Reject() set the same dirty flag.
 */
#include "engine/render/ProgramBinaryCache.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "engine/content/ParsedJsonCache.h"
#include "engine/core/ByteReader.h"
#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"

namespace engine {

namespace {

// Eight characters with no terminating zero, so sizeof gives exactly the bytes written to the
// file.
constexpr char k_Magic[8] = {'T', 'T', 'P', 'R', 'O', 'G', 'S', '\n'};
// Far above any real program (a few hundred kilobytes at most); a larger length is damage.
constexpr std::uint64_t k_MaxBinary = 64ull << 20;

}  // namespace

ProgramBinaryCache::ProgramBinaryCache(std::filesystem::path file, std::string driver)
    : m_file(std::move(file)), m_driver(std::move(driver)) {
    read();
}

std::uint64_t ProgramBinaryCache::SourceHash(std::string_view vertexSource, std::string_view fragmentSource) {
    // Each source hashed on its own, so moving text from one shader to the other changes the key.
    const std::uint64_t parts[2] = {ParsedJsonCache::Hash(vertexSource.data(), vertexSource.size()),
                                    ParsedJsonCache::Hash(fragmentSource.data(), fragmentSource.size())};
    return ParsedJsonCache::Hash(parts, sizeof parts);
}

void ProgramBinaryCache::report(const std::string& why) {
    if (m_reported) return;
    m_reported = true;
    Log::Warning("Shader cache {0} is not usable ({1}); the shaders are compiled and the cache rebuilt", m_file.string(), why);
}

// Entries read before the fault was found go too, so a half-read file never serves lookups.
void ProgramBinaryCache::dropAll(const std::string& why) {
    report(why);
    m_entries.clear();
    m_dirty = true;
}

void ProgramBinaryCache::read() {
    std::vector<std::uint8_t> bytes;
    // No cache yet (a first run, or a fresh data folder): nothing to say.
    if (!WholeFile::Read(m_file, bytes)) return;
    // The smallest size accepted is 8 magic, 4 version and 8 hash bytes, 20 in all. This keeps the
    // memcmp in range and the subtraction of 8 below from wrapping.
    if (bytes.size() < sizeof k_Magic + 4 + 8 || std::memcmp(bytes.data(), k_Magic, sizeof k_Magic) != 0)
        return dropAll("not a shader cache");
    const std::size_t body = bytes.size() - 8;
    std::uint64_t stored = 0;
    // The hash is checked before any stored length or count is used.
    ByteReader tail(bytes, bytes.size());
    std::size_t at = 0;
    tail.Skip(body, at);
    tail.Get(stored);
    if (stored != ParsedJsonCache::Hash(bytes.data(), body)) return dropAll("its checksum does not match: damaged or cut short");
    // This reader ends where the hash begins, so the hash cannot be read as part of an entry.
    ByteReader r(bytes, body);
    const std::uint8_t* skipped = nullptr;
    std::uint32_t version = 0;
    std::uint64_t driverLength = 0, count = 0;
    r.Take(sizeof k_Magic, skipped);
    if (!r.Get(version) || version != k_Version) return dropAll("made by another build");
    const std::uint8_t* driver = nullptr;
    if (!r.Get(driverLength) || !r.Take(driverLength, driver)) return dropAll("cut short");
    if (std::string_view(reinterpret_cast<const char*>(driver), driverLength) != m_driver)
        return dropAll("made for another graphics driver");
    if (!r.Get(count)) return dropAll("cut short");
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t key = 0, length = 0;
        Binary b;
        const std::uint8_t* data = nullptr;
        // The tests run left to right: the length must have been read and be within the limit
        // before that many bytes are taken.
        if (!r.Get(key) || !r.Get(b.format) || !r.Get(length) || length > k_MaxBinary || !r.Take(length, data))
            return dropAll("cut short");
        // Copied, since the file buffer is gone once read() returns.
        b.bytes.assign(data, data + length);
        m_entries[key] = std::move(b);
    }
    if (!r.AtEnd()) return dropAll("bytes after its last program");
}

const ProgramBinaryCache::Binary* ProgramBinaryCache::Find(std::uint64_t sourceHash) const {
    auto it = m_entries.find(sourceHash);
    // An entry of length zero passes read(), so it is treated here as no entry.
    return it == m_entries.end() || it->second.bytes.empty() ? nullptr : &it->second;
}

void ProgramBinaryCache::Store(std::uint64_t sourceHash, Binary binary) {
    // An empty binary leaves any earlier entry for the key in place.
    if (binary.bytes.empty()) return;
    m_entries[sourceHash] = std::move(binary);
    m_dirty = true;
}

void ProgramBinaryCache::Reject(std::uint64_t sourceHash) {
    // An unknown key neither logs nor marks the cache dirty.
    if (m_entries.erase(sourceHash) == 0) return;
    report("the graphics driver refused a program it had made");
    m_dirty = true;
}

std::vector<std::uint64_t> ProgramBinaryCache::Keys() const {
    std::vector<std::uint64_t> keys;
    for (const auto& [key, b] : m_entries) keys.push_back(key);
    // Hash map order is unspecified; sorting makes Save() write the same bytes for the same
    // entries.
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool ProgramBinaryCache::Save() {
    if (!m_dirty) return true;
    std::vector<std::uint8_t> out(k_Magic, k_Magic + sizeof k_Magic);
    ByteReader::Put<std::uint32_t>(out, k_Version);
    ByteReader::Put<std::uint64_t>(out, m_driver.size());
    out.insert(out.end(), m_driver.begin(), m_driver.end());
    ByteReader::Put<std::uint64_t>(out, m_entries.size());
    for (std::uint64_t key : Keys()) {
        const Binary& b = m_entries.at(key);
        ByteReader::Put<std::uint64_t>(out, key);
        ByteReader::Put<std::uint32_t>(out, b.format);
        ByteReader::Put<std::uint64_t>(out, b.bytes.size());
        out.insert(out.end(), b.bytes.begin(), b.bytes.end());
    }
    // The argument is evaluated before Put appends, so the hash covers everything but itself,
    // matching the range read() checks.
    ByteReader::Put<std::uint64_t>(out, ParsedJsonCache::Hash(out.data(), out.size()));
    std::error_code ec;
    if (!WholeFile::Replace(m_file, out, ec)) {
        Log::Warning("Shader cache {0} could not be written; the shaders will be compiled again next time", m_file.string());
        // Not retried every frame: the next change tries again.
        m_dirty = false;
        return false;
    }
    m_dirty = false;
    return true;
}

}  // namespace engine

#include "engine/render/ProgramBinaryCache.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/content/ParsedJsonCache.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr char k_Magic[8] = {'T', 'T', 'P', 'R', 'O', 'G', 'S', '\n'};
// Far above any real program (a few hundred kilobytes at most); a larger length is damage.
constexpr std::uint64_t k_MaxBinary = 64ull << 20;

template <class T>
void put(std::vector<std::uint8_t>& out, T v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// Reads fixed-size values and byte runs from [0, end) of a buffer; false once past the end.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, std::size_t end) : m_bytes(bytes), m_end(end) {}
    template <class T>
    bool get(T& v) {
        if (m_end - m_at < sizeof v) return false;
        std::memcpy(&v, m_bytes.data() + m_at, sizeof v);
        m_at += sizeof v;
        return true;
    }
    bool take(std::uint64_t size, const std::uint8_t*& at) {
        if (m_end - m_at < size) return false;
        at = m_bytes.data() + m_at;
        m_at += static_cast<std::size_t>(size);
        return true;
    }
    bool AtEnd() const { return m_at == m_end; }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_end;
    std::size_t m_at = 0;
};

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

void ProgramBinaryCache::dropAll(const std::string& why) {
    report(why);
    m_entries.clear();
    m_dirty = true;
}

void ProgramBinaryCache::read() {
    std::ifstream in(m_file, std::ios::binary);
    // No cache yet (a first run, or a fresh data folder): nothing to say.
    if (!in) return;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() < sizeof k_Magic + 4 + 8 || std::memcmp(bytes.data(), k_Magic, sizeof k_Magic) != 0)
        return dropAll("not a shader cache");
    const std::size_t body = bytes.size() - 8;
    std::uint64_t stored = 0;
    std::memcpy(&stored, bytes.data() + body, sizeof stored);
    if (stored != ParsedJsonCache::Hash(bytes.data(), body)) return dropAll("its checksum does not match: damaged or cut short");
    Reader r(bytes, body);
    const std::uint8_t* skipped = nullptr;
    std::uint32_t version = 0;
    std::uint64_t driverLength = 0, count = 0;
    r.take(sizeof k_Magic, skipped);
    if (!r.get(version) || version != k_Version) return dropAll("made by another build");
    const std::uint8_t* driver = nullptr;
    if (!r.get(driverLength) || !r.take(driverLength, driver)) return dropAll("cut short");
    if (std::string_view(reinterpret_cast<const char*>(driver), driverLength) != m_driver)
        return dropAll("made for another graphics driver");
    if (!r.get(count)) return dropAll("cut short");
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t key = 0, length = 0;
        Binary b;
        const std::uint8_t* data = nullptr;
        if (!r.get(key) || !r.get(b.format) || !r.get(length) || length > k_MaxBinary || !r.take(length, data))
            return dropAll("cut short");
        b.bytes.assign(data, data + length);
        m_entries[key] = std::move(b);
    }
    if (!r.AtEnd()) return dropAll("bytes after its last program");
}

const ProgramBinaryCache::Binary* ProgramBinaryCache::Find(std::uint64_t sourceHash) const {
    auto it = m_entries.find(sourceHash);
    return it == m_entries.end() || it->second.bytes.empty() ? nullptr : &it->second;
}

void ProgramBinaryCache::Store(std::uint64_t sourceHash, Binary binary) {
    if (binary.bytes.empty()) return;
    m_entries[sourceHash] = std::move(binary);
    m_dirty = true;
}

void ProgramBinaryCache::Reject(std::uint64_t sourceHash) {
    if (m_entries.erase(sourceHash) == 0) return;
    report("the graphics driver refused a program it had made");
    m_dirty = true;
}

std::vector<std::uint64_t> ProgramBinaryCache::Keys() const {
    std::vector<std::uint64_t> keys;
    for (const auto& [key, b] : m_entries) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

bool ProgramBinaryCache::Save() {
    if (!m_dirty) return true;
    std::vector<std::uint8_t> out(k_Magic, k_Magic + sizeof k_Magic);
    put<std::uint32_t>(out, k_Version);
    put<std::uint64_t>(out, m_driver.size());
    out.insert(out.end(), m_driver.begin(), m_driver.end());
    put<std::uint64_t>(out, m_entries.size());
    for (std::uint64_t key : Keys()) {
        const Binary& b = m_entries.at(key);
        put<std::uint64_t>(out, key);
        put<std::uint32_t>(out, b.format);
        put<std::uint64_t>(out, b.bytes.size());
        out.insert(out.end(), b.bytes.begin(), b.bytes.end());
    }
    put<std::uint64_t>(out, ParsedJsonCache::Hash(out.data(), out.size()));
    std::filesystem::path temp = m_file;
    temp += ".new";
    std::error_code ec;
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
        if (!f) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(temp, m_file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        Log::Warning("Shader cache {0} could not be written; the shaders will be compiled again next time", m_file.string());
        // Not retried every frame: the next change tries again.
        m_dirty = false;
        return false;
    }
    m_dirty = false;
    return true;
}

}  // namespace engine

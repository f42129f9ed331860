#include "engine/content/ParsedJsonCache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <unistd.h>

#include "engine/content/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"

namespace engine {

namespace {

constexpr char k_Magic[4] = {'T', 'T', 'P', 'J'};

void putBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}
template <class T>
void put(std::vector<std::uint8_t>& out, T value) {
    std::uint8_t bytes[sizeof(T)];
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<std::uint8_t>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xffu);
    putBytes(out, bytes, sizeof(T));
}

// Reads little-endian fields from the file image, refusing to run past its end.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, std::size_t end) : m_bytes(bytes), m_end(end) {}
    template <class T>
    bool get(T& value) {
        if (m_end - m_at < sizeof(T)) return false;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(m_bytes[m_at + i]) << (8 * i);
        value = static_cast<T>(v);
        m_at += sizeof(T);
        return true;
    }
    bool skip(std::size_t size, std::size_t& at) {
        if (m_end - m_at < size) return false;
        at = m_at;
        m_at += size;
        return true;
    }
    bool AtEnd() const { return m_at == m_end; }

private:
    const std::vector<std::uint8_t>& m_bytes;
    std::size_t m_end;
    std::size_t m_at = 0;
};

}  // namespace

std::uint64_t ParsedJsonCache::Hash(const void* data, std::size_t size) {
    // Multiply-xorshift over 8-byte words: fast enough to check every content file at each start.
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (size * 0xC2B2AE3D27D4EB4Full);
    auto mix = [&h](std::uint64_t w) {
        h ^= w * 0xC2B2AE3D27D4EB4Full;
        h = (h << 31) | (h >> 33);
        h *= 0x9E3779B97F4A7C15ull;
    };
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        mix(w);
    }
    std::uint64_t tail = 0;
    for (std::size_t k = 0; i + k < size; ++k) tail |= static_cast<std::uint64_t>(p[i + k]) << (8 * k);
    mix(tail);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return h;
}

ParsedJsonCache::ParsedJsonCache(std::filesystem::path file) : m_file(std::move(file)) { read(); }

void ParsedJsonCache::report(const std::string& why) {
    m_reported = true;
    Log::Warning("Content cache {0} is not usable ({1}); the content is read from its JSON files and the cache rebuilt",
                 m_file.string(), why);
}

void ParsedJsonCache::dropAll(const std::string& why) {
    report(why);
    m_entries.clear();
    m_fileBytes.clear();
    m_dirty = true;
}

void ParsedJsonCache::read() {
    std::error_code ec;
    // No cache yet (a first run, or a fresh data folder): nothing to say.
    if (!WholeFile::Read(m_file, m_fileBytes) && !std::filesystem::exists(m_file, ec)) return;
    if (m_fileBytes.empty()) return dropAll("empty or unreadable");
    if (m_fileBytes.size() < sizeof k_Magic + 4 + 8 + 8 || std::memcmp(m_fileBytes.data(), k_Magic, sizeof k_Magic) != 0)
        return dropAll("not a content cache");
    const std::size_t body = m_fileBytes.size() - 8;
    Reader checksum(m_fileBytes, m_fileBytes.size());
    std::size_t at = 0;
    std::uint64_t stored = 0;
    if (!checksum.skip(body, at) || !checksum.get(stored) || stored != Hash(m_fileBytes.data(), body))
        return dropAll("its checksum does not match: damaged or cut short");
    Reader r(m_fileBytes, body);
    std::uint32_t version = 0;
    std::uint64_t count = 0;
    r.skip(sizeof k_Magic, at);
    if (!r.get(version) || version != k_Version) return dropAll("made by another build");
    if (!r.get(count)) return dropAll("cut short");
    for (std::uint64_t n = 0; n < count; ++n) {
        std::uint32_t pathLength = 0, cborLength = 0;
        std::size_t pathAt = 0;
        Entry e;
        if (!r.get(pathLength) || !r.skip(pathLength, pathAt) || !r.get(e.hash) || !r.get(e.size) || !r.get(cborLength) ||
            !r.skip(cborLength, e.offset))
            return dropAll("an entry runs past the end");
        e.length = cborLength;
        m_entries.insert_or_assign(std::string(reinterpret_cast<const char*>(m_fileBytes.data() + pathAt), pathLength), std::move(e));
    }
    if (!r.AtEnd()) return dropAll("bytes after the last entry");
}

bool ParsedJsonCache::Find(const std::string& path, std::string_view text, nlohmann::json& out) {
    auto it = m_entries.find(path);
    if (it == m_entries.end() || it->second.size != text.size() || it->second.hash != Hash(text.data(), text.size())) {
        ++m_misses;
        return false;
    }
    const Entry& e = it->second;
    if (!e.text.empty()) {
        ++m_misses;
        return false;
    }
    const std::uint8_t* cbor = e.fresh.empty() ? m_fileBytes.data() + e.offset : e.fresh.data();
    const std::size_t length = e.fresh.empty() ? e.length : e.fresh.size();
    std::string error;
    if (!JsonText::ParseCbor(cbor, length, out, error)) {
        // Its checksum held, so this is a fault of ours: the text is the truth, and the entry is replaced.
        if (!m_reported) report("the document of " + path + " does not decode: " + error);
        m_entries.erase(it);
        m_dirty = true;
        ++m_misses;
        return false;
    }
    ++m_hits;
    return true;
}

void ParsedJsonCache::Store(const std::string& path, std::string_view text) {
    Entry e;
    e.hash = Hash(text.data(), text.size());
    e.size = text.size();
    e.text.assign(text);
    m_entries.insert_or_assign(path, std::move(e));
    m_dirty = true;
}

void ParsedJsonCache::Save(const std::filesystem::path& contentRoot) {
    if (!m_dirty) return;
    std::vector<std::uint8_t> out(std::begin(k_Magic), std::end(k_Magic));
    out.reserve(m_fileBytes.size() + 4096);
    put<std::uint32_t>(out, k_Version);
    const std::size_t countAt = out.size();
    put<std::uint64_t>(out, 0);
    std::uint64_t count = 0;
    std::error_code ec;
    for (auto& [path, e] : m_entries) {
        if (!std::filesystem::is_regular_file(contentRoot / path, ec)) continue;
        if (!e.text.empty()) {
            nlohmann::json doc;
            std::string error;
            if (!JsonText::Parse(e.text, doc, error)) continue;
            e.fresh.clear();
            nlohmann::json::to_cbor(doc, e.fresh);
            e.text.clear();
        }
        const std::uint8_t* cbor = e.fresh.empty() ? m_fileBytes.data() + e.offset : e.fresh.data();
        const std::size_t length = e.fresh.empty() ? e.length : e.fresh.size();
        put<std::uint32_t>(out, static_cast<std::uint32_t>(path.size()));
        putBytes(out, path.data(), path.size());
        put<std::uint64_t>(out, e.hash);
        put<std::uint64_t>(out, e.size);
        put<std::uint32_t>(out, static_cast<std::uint32_t>(length));
        putBytes(out, cbor, length);
        ++count;
    }
    for (std::size_t i = 0; i < 8; ++i) out[countAt + i] = static_cast<std::uint8_t>((count >> (8 * i)) & 0xffu);
    put<std::uint64_t>(out, Hash(out.data(), out.size()));

    // Written beside the cache and renamed over it: a reader sees the old file or the new one whole.
    std::filesystem::path temporary = m_file;
    temporary += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file || !file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
            Log::Warning("Content cache {0} could not be written; the next start reads the JSON files again", m_file.string());
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, m_file, ec);
    if (ec) {
        Log::Warning("Content cache {0} could not be written ({1}); the next start reads the JSON files again", m_file.string(), ec.message());
        std::filesystem::remove(temporary, ec);
        return;
    }
    m_dirty = false;
}

}  // namespace engine

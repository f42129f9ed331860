/*
 * Reads the whole cache file at construction and indexes its entries by path, leaving each
 * document encoded until Find asks for it. Store keeps only text, which Save encodes before it
 * rewrites the file: magic, version, entry count, entries, then a checksum over all of that.
 * Entries from the file are offsets into m_fileBytes, so those bytes must stay unchanged as long
 * as the entries live.
 */
#include "engine/content/ParsedJsonCache.h"

#include <cstring>
#include <system_error>

#include "engine/content/JsonText.h"
#include "engine/core/ByteReader.h"
#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"

namespace engine {

namespace {

constexpr char k_Magic[4] = {'T', 'T', 'P', 'J'};

}  // namespace

std::uint64_t ParsedJsonCache::Hash(const void* data, std::size_t size) {
    // Multiply-xorshift over 8-byte words: fast enough to check every content file at each start.
    const auto* p = static_cast<const std::uint8_t*>(data);
    // The size is part of the seed because the tail is padded with zeros: "a" and "a" followed by
    // a zero byte give the same tail word and differ only here.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ (size * 0xC2B2AE3D27D4EB4Full);
    auto mix = [&h](std::uint64_t w) {
        h ^= w * 0xC2B2AE3D27D4EB4Full;
        // Multiplication carries only upwards, so the rotation brings high bits down for the next
        // round to spread.
        h = (h << 31) | (h >> 33);
        h *= 0x9E3779B97F4A7C15ull;
    };
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        // Copied rather than cast, since the data may not be aligned for a 64-bit read.
        std::memcpy(&w, p + i, 8);
        mix(w);
    }
    std::uint64_t tail = 0;
    // The last 0 to 7 bytes, lowest first: 01 02 gives 0x0201.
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
    // Entries and bytes go together, since the offsets mean nothing without the bytes. The dirty
    // flag makes Save replace the file even if nothing is stored in this run.
    m_entries.clear();
    m_fileBytes.clear();
    m_dirty = true;
}

void ParsedJsonCache::read() {
    std::error_code ec;
    // No cache yet (a first run, or a fresh data folder): nothing to say.
    if (!WholeFile::Read(m_file, m_fileBytes) && !std::filesystem::exists(m_file, ec)) return;
    if (m_fileBytes.empty()) return dropAll("empty or unreadable");
    // The smallest file is 24 bytes: magic 4, version 4, count 8, checksum 8. This also keeps the
    // subtraction below from wrapping.
    if (m_fileBytes.size() < sizeof k_Magic + 4 + 8 + 8 || std::memcmp(m_fileBytes.data(), k_Magic, sizeof k_Magic) != 0)
        return dropAll("not a content cache");
    const std::size_t body = m_fileBytes.size() - 8;
    ByteReader checksum(m_fileBytes, m_fileBytes.size());
    std::size_t at = 0;
    std::uint64_t stored = 0;
    // Checked before any field is used, so damage is reported as damage and not as a wrong version
    // or a bad entry.
    if (!checksum.Skip(body, at) || !checksum.Get(stored) || stored != Hash(m_fileBytes.data(), body))
        return dropAll("its checksum does not match: damaged or cut short");
    // This reader ends where the checksum begins, so no entry can reach into it.
    ByteReader r(m_fileBytes, body);
    std::uint32_t version = 0;
    std::uint64_t count = 0;
    r.Skip(sizeof k_Magic, at);
    if (!r.Get(version) || version != k_Version) return dropAll("made by another build");
    if (!r.Get(count)) return dropAll("cut short");
    for (std::uint64_t n = 0; n < count; ++n) {
        std::uint32_t pathLength = 0, cborLength = 0;
        std::size_t pathAt = 0;
        Entry e;
        // The order of fields must match what Save writes. The document is only located here, not
        // decoded.
        if (!r.Get(pathLength) || !r.Skip(pathLength, pathAt) || !r.Get(e.hash) || !r.Get(e.size) || !r.Get(cborLength) ||
            !r.Skip(cborLength, e.offset))
            return dropAll("an entry runs past the end");
        e.length = cborLength;
        m_entries.insert_or_assign(std::string(reinterpret_cast<const char*>(m_fileBytes.data() + pathAt), pathLength), std::move(e));
    }
    if (!r.AtEnd()) return dropAll("bytes after the last entry");
}

bool ParsedJsonCache::Find(const std::string& path, std::string_view text, nlohmann::json& out) {
    auto it = m_entries.find(path);
    // The size is compared first, so a text of another length is turned away without being hashed.
    if (it == m_entries.end() || it->second.size != text.size() || it->second.hash != Hash(text.data(), text.size())) {
        ++m_misses;
        return false;
    }
    const Entry& e = it->second;
    // Stored in this run but not yet encoded: a miss until Save has filled `fresh`.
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
        // With the entry gone, the caller's next Store can put a good one in its place; otherwise
        // Save writes the file without it.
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
    ByteReader::Put<std::uint32_t>(out, k_Version);
    const std::size_t countAt = out.size();
    // A placeholder: the loop may skip entries, so the count is known only after it.
    ByteReader::Put<std::uint64_t>(out, 0);
    std::uint64_t count = 0;
    std::error_code ec;
    for (auto& [path, e] : m_entries) {
        // The keys are paths relative to the content root. A skipped entry stays in memory and is
        // just not written.
        if (!std::filesystem::is_regular_file(contentRoot / path, ec)) continue;
        if (!e.text.empty()) {
            nlohmann::json doc;
            std::string error;
            if (!JsonText::Parse(e.text, doc, error)) continue;
            e.fresh.clear();
            nlohmann::json::to_cbor(doc, e.fresh);
            e.text.clear();
        }
        // The output is a separate buffer and m_fileBytes is left alone, so entries that came from
        // the file keep valid offsets after a save.
        const std::uint8_t* cbor = e.fresh.empty() ? m_fileBytes.data() + e.offset : e.fresh.data();
        const std::size_t length = e.fresh.empty() ? e.length : e.fresh.size();
        ByteReader::Put<std::uint32_t>(out, static_cast<std::uint32_t>(path.size()));
        ByteReader::PutBytes(out, path.data(), path.size());
        ByteReader::Put<std::uint64_t>(out, e.hash);
        ByteReader::Put<std::uint64_t>(out, e.size);
        ByteReader::Put<std::uint32_t>(out, static_cast<std::uint32_t>(length));
        ByteReader::PutBytes(out, cbor, length);
        ++count;
    }
    // Fills in the count lowest byte first: 300 (0x12C) becomes 2C 01 and six zeros.
    for (std::size_t i = 0; i < 8; ++i) out[countAt + i] = static_cast<std::uint8_t>((count >> (8 * i)) & 0xffu);
    ByteReader::Put<std::uint64_t>(out, Hash(out.data(), out.size()));

    // On failure the dirty flag stays set, so a later Save tries again.
    if (!WholeFile::Replace(m_file, out, ec)) {
        Log::Warning("Content cache {0} could not be written ({1}); the next start reads the JSON files again", m_file.string(), ec.message());
        return;
    }
    m_dirty = false;
}

}  // namespace engine

/*
 * Parses Ogg pages in place: a filled page points into the caller's buffer, which must outlive it.
 * FindLast tries Read at offsets from the back, and ChecksumMatches later walks the same bytes
 * through start and size. Neither Read nor FindLast verifies the checksum, so callers that need
 * intact data must ask separately.
 */
#include "engine/audio/OggPage.h"

#include <array>
#include <cstring>

namespace engine {

namespace {
std::uint64_t readLE(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    // Goes from the highest byte down, so 0x34 0x12 gives 0x12, then 0x1234.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// Ogg's checksum: CRC-32 with polynomial 0x04c11db7, most significant bit first, no inversion.
const std::array<std::uint32_t, 256>& crcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}
}  // namespace

bool OggPage::Read(const std::uint8_t* at, std::size_t available, OggPage& page) {
    // The length test comes first, since the fixed header fields, up to at[26], are read without
    // further checks.
    if (available < kHeaderBytes || std::memcmp(at, "OggS", 4) != 0 || at[4] != 0) return false;
    const std::size_t segments = at[26];
    if (available < kHeaderBytes + segments) return false;
    std::size_t body = 0;
    // Lacing values 255 and 10 give a 265-byte body and a 294-byte page.
    for (std::size_t i = 0; i < segments; ++i) body += at[kHeaderBytes + i];
    const std::size_t size = kHeaderBytes + segments + body;
    if (available < size) return false;
    // Filled only once every check has passed, so a failed read leaves the caller's page
    // unchanged.
    page.start = at;
    page.body = at + kHeaderBytes + segments;
    page.size = size;
    page.bodySize = body;
    page.flags = at[5];
    page.granule = readLE(at + 6, 8);
    page.serial = static_cast<std::uint32_t>(readLE(at + 14, 4));
    return true;
}

bool OggPage::FindLast(const std::uint8_t* tail, std::size_t available, OggPage& page) {
    // Keeps the unsigned subtraction below from wrapping.
    if (available < kHeaderBytes) return false;
    // From the back: the first page found that ends at the very end (a body may hold "OggS" by chance).
    for (std::size_t at = available - kHeaderBytes + 1; at-- > 0;) {
        if (tail[at] != 'O') continue;
        OggPage candidate;
        if (Read(tail + at, available - at, candidate) && candidate.size == available - at) {
            page = candidate;
            return true;
        }
    }
    return false;
}

bool OggPage::ChecksumMatches() const {
    if (!start || size < kHeaderBytes) return false;
    const auto& table = crcTable();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // The checksum field itself counts as zeros.
        const std::uint8_t byte = (i >= 22 && i < 26) ? 0 : start[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xffu];
    }
    return crc == static_cast<std::uint32_t>(readLE(start + 22, 4));
}

}  // namespace engine

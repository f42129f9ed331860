#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

// One page of an Ogg file, read in place: what the sound code needs to know a Vorbis file's
// format and length from its first and last pages, and to check every page before decoding.
struct OggPage {
    static constexpr std::size_t kHeaderBytes = 27;
    // The largest page there is (header, 255 lacing values, 255 segments of 255 bytes).
    static constexpr std::size_t kMaxBytes = kHeaderBytes + 255 + 255 * 255;
    static constexpr std::uint8_t kFirstPage = 0x02;
    static constexpr std::uint8_t kLastPage = 0x04;

    // Reads the page starting at `at` if all of it lies in the `available` bytes; false otherwise.
    static bool Read(const std::uint8_t* at, std::size_t available, OggPage& page);
    // The last page of a file whose final `available` bytes are `tail`: the one ending exactly there.
    static bool FindLast(const std::uint8_t* tail, std::size_t available, OggPage& page);
    // The page's stored checksum matches its bytes.
    bool ChecksumMatches() const;

    const std::uint8_t* start = nullptr;
    const std::uint8_t* body = nullptr;
    std::size_t size = 0;       // header, lacing and body
    std::size_t bodySize = 0;
    std::uint8_t flags = 0;
    std::uint64_t granule = 0;  // samples decoded by the end of this page
    std::uint32_t serial = 0;
};

}  // namespace engine

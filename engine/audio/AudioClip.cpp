/*
 * Measures WAV and Ogg Vorbis sounds and wraps them as clips that know their rate, channels, frame
 * count and length. A load from disk goes through Read, which judges the file by a few blocks
 * where it can and leaves the encoded bytes pending; otherwise the whole image passes through
 * decode and parse. SharedEncodedBytes settles a pending clip on first request by opening m_source
 * again, so the file must still be there when the sound is first needed. Failures come back as
 * null with a problem text, which the outer callers log or report.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/OggPage.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlLibrary.h"

namespace engine {

namespace {
// Only `text` is lowered, so `suffix` must be given in lower case: "Theme.OGG" matches ".ogg", but
// nothing matches ".OGG".
bool hasSuffix(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}
// Writes the lowest byte first whatever the host's byte order: 44100 (0xAC44) in two bytes becomes
// 44 AC.
void putLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xffu));
}
// Content names sounds by path; the asset database hands ".wav" and ".ogg" files to this.
std::unique_ptr<Asset> loadForDatabase(const std::string& path, const std::filesystem::path& file, ContentReport& report) {
    std::string problem;
    auto clip = AudioClip::Read(file.string(), problem);
    // The report names the asset path that content uses, while Read was given the file on disk.
    if (!clip) report.Add(path, "", problem);
    return clip;
}

// Exists for the side effect of its initialiser, which registers both extensions during static
// initialisation, with no call needed from elsewhere.
const bool g_loadersRegistered = [] {
    AssetDatabase::RegisterLoader(".wav", loadForDatabase);
    AssetDatabase::RegisterLoader(".ogg", loadForDatabase);
    return true;
}();
}  // namespace

// Audio systems key voices and decoded sounds by the clip's address, so they must drop them before
// that address can belong to another clip.
AudioClip::~AudioClip() { AudioSystem::ForgetClip(this); }

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::string problem;
    auto clip = Read(path, problem);
    if (!clip) Log::Error("Audio clip {0}: {1}", path, problem);
    return clip;
}

namespace {
// Enough for the RIFF header, a format chunk and the usual small chunks before the samples.
constexpr std::size_t k_WavHeaderBytes = 4096;

// Starts at the highest byte and shifts down to the lowest, so 44 AC 00 00 gives 44100. There is
// no bounds check here: callers make sure `bytes` bytes are readable, and at most 4 fit the
// result.
std::uint32_t readLE(const std::uint8_t* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}
}  // namespace

std::unique_ptr<AudioClip> AudioClip::Read(const std::string& path, std::string& problem) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problem = "the file could not be opened";
        return nullptr;
    }
    // One read of the whole file: a stream iterator walks it byte by byte, a measurable start-up cost.
    file.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which is why the branches below test for size > 0 rather than for
    // non-zero.
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // An Ogg Vorbis file is known by its first and last pages; the stream reads the rest when it plays.
    if (size > 0 && hasSuffix(path, ".ogg")) {
        // Both blocks are capped by the file size, so the seek to size minus tail never goes below
        // zero. In a short file the two blocks overlap or hold the same bytes, which does no harm
        // because they are parsed separately.
        std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::streamoff>(size, static_cast<std::streamoff>(k_WavHeaderBytes))));
        std::vector<std::uint8_t> tail(static_cast<std::size_t>(std::min<std::streamoff>(size, static_cast<std::streamoff>(OggPage::kMaxBytes))));
        const bool read = file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size())) &&
                          file.seekg(size - static_cast<std::streamoff>(tail.size()), std::ios::beg) &&
                          file.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
        if (!read) {
            problem = "the file could not be read";
            return nullptr;
        }
        auto clip = std::make_unique<AudioClip>();
        clip->m_source = path;
        if (!clip->readVorbisPages(head.data(), head.size(), tail.data(), tail.size(), problem)) return nullptr;
        // The blocks are dropped here and m_bytes stays empty; the flag makes SharedEncodedBytes
        // fetch the whole file later.
        clip->m_bytesPending = true;
        return clip;
    }
    // Start-up reads a plain WAV's header only: a long sound is megabytes a headless run never plays.
    if (size > 0 && !hasSuffix(path, ".ogg")) {
        std::uint8_t header[k_WavHeaderBytes];
        const auto want = static_cast<std::streamsize>(std::min<std::streamoff>(size, static_cast<std::streamoff>(sizeof header)));
        if (file.read(reinterpret_cast<char*>(header), want)) {
            auto clip = std::make_unique<AudioClip>();
            clip->m_source = path;
            // The real file size goes in beside the bytes at hand, so the data chunk can be
            // checked against the file although at most 4096 bytes of it are in memory. A false
            // result is not an error: the data chunk may start further on or the format may need
            // SDL, and the full read below decides.
            if (clip->readPlainWavHeader(header, static_cast<std::size_t>(want), static_cast<std::uint64_t>(size))) {
                clip->m_bytesPending = true;
                return clip;
            }
        }
        // A failed read leaves the stream in an error state in which seeking does nothing, and a
        // good one has moved the position. Both must be undone before the file is read from its
        // start.
        file.clear();
        file.seekg(0, std::ios::beg);
    }
    // An empty or unmeasurable file goes on as an empty vector, so that the parser supplies the
    // problem text.
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        problem = "the file could not be read";
        return nullptr;
    }
    return decode(path, std::move(bytes), problem);
}

std::unique_ptr<AudioClip> AudioClip::FromEncoded(std::string path, std::vector<std::uint8_t> bytes) {
    std::string problem;
    // `path` is copied into decode because the error line below still needs it.
    auto clip = decode(path, std::move(bytes), problem);
    if (!clip) Log::Error("Audio clip {0}: {1}", path, problem);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::decode(std::string path, std::vector<std::uint8_t> bytes, std::string& problem) {
    auto clip = std::make_unique<AudioClip>();
    clip->m_source = std::move(path);
    // The bytes must be in place before parse, since both parsers read them from m_bytes. They are
    // shared as const so that a decoder can keep them without a copy after the clip is gone.
    clip->m_bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    if (!clip->parse(clip->m_source, problem)) return nullptr;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string path, const std::vector<std::int16_t>& samples,
                                                  int frequency) {
    // Going through a WAV image gives generated clips the same parsing and playback path as loaded
    // ones.
    return FromEncoded(std::move(path), EncodeWav(samples, frequency));
}

std::vector<std::uint8_t> AudioClip::EncodeWav(const std::vector<std::int16_t>& samples, int frequency) {
    // Two bytes per sample: 48000 samples make 96000 data bytes, a RIFF size of 96036 and an image
    // of 96044 bytes.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    // Byte by byte: g++ 12 at -O3 misreads a ranged insert into reserved storage as an overflow.
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, so the 44 header bytes count as 36.
    putLE(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    putLE(out, 16, 4);
    putLE(out, 1, 2);  // PCM
    putLE(out, 1, 2);  // mono
    putLE(out, static_cast<std::uint32_t>(frequency), 4);
    // Bytes per second, then bytes per frame, then bits per sample. readPlainWavHeader insists
    // that bytes per frame equal channels * bits / 8, here 1 * 16 / 8 = 2.
    putLE(out, static_cast<std::uint32_t>(frequency) * 2, 4);
    putLE(out, 2, 2);
    putLE(out, 16, 2);
    tag("data");
    putLE(out, dataBytes, 4);
    for (std::int16_t s : samples) putLE(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

// A known extension is not second-guessed: a WAV image named ".ogg" goes to the Ogg parser and
// fails there. Only other names are sniffed, and whatever lacks the Ogg mark is tried as WAV.
bool AudioClip::parse(std::string_view path, std::string& problem) {
    // The extension decides; a nameless clip is sniffed by its first bytes.
    bool ogg = hasSuffix(path, ".ogg") ||
               (!hasSuffix(path, ".wav") && m_bytes->size() >= 4 && std::memcmp(m_bytes->data(), "OggS", 4) == 0);
    return ogg ? parseOgg(problem) : parseWav(problem);
}

std::shared_ptr<const std::vector<std::uint8_t>> AudioClip::SharedEncodedBytes() const {
    if (!m_bytesPending) return m_bytes;
    // Cleared before the read, so a failure is final: later calls return the empty bytes without
    // another try or warning. The flag and m_bytes change here without a lock, so the first call
    // must not run on two threads at once.
    m_bytesPending = false;
    std::ifstream file(m_source, std::ios::binary);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : 0;
    file.seekg(0, std::ios::beg);
    auto bytes = std::make_shared<std::vector<std::uint8_t>>(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (!file || size <= 0 || !file.read(reinterpret_cast<char*>(bytes->data()), size)) {
        // This is the one line the player's silence gets: the audio system says nothing more of empty bytes.
        Log::Warning("Audio clip {0}: the file could not be read again to play it", m_source);
        // A failed read may have filled part of the buffer; callers take empty bytes as the sign
        // of failure.
        bytes->clear();
    }
    m_bytes = std::move(bytes);
    return m_bytes;
}

// Walks the chunks from offset 12, just past "RIFF", the size and "WAVE", skipping those it
// doesn't know until it meets the data chunk. The format chunk must come first. The clip's fields
// are set only once the data chunk has passed its checks.
bool AudioClip::readPlainWavHeader(const std::uint8_t* bytes, std::size_t available, std::uint64_t fileSize) {
    if (available < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;
    std::uint32_t format = 0, channels = 0, frequency = 0, blockAlign = 0, bits = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= available) {
        const std::uint32_t chunkSize = readLE(bytes + at + 4, 4);
        const std::size_t body = at + 8;
        if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
            // The fields read below span 16 bytes, which must be both declared by the chunk and
            // present in the buffer.
            if (chunkSize < 16 || body + 16 > available) return false;
            format = readLE(bytes + body, 2);
            channels = readLE(bytes + body + 2, 2);
            frequency = readLE(bytes + body + 4, 4);
            blockAlign = readLE(bytes + body + 12, 2);
            bits = readLE(bytes + body + 14, 2);
            haveFormat = true;
        } else if (std::memcmp(bytes + at, "data", 4) == 0) {
            // Only the formats whose length follows from the header; the rest go through SDL's reader.
            const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floats = format == 3 && bits == 32;
            // The block size must agree with the format, for instance 4 for 16-bit stereo, which
            // also keeps it above zero for the division below. The end of the data is added up in
            // 64 bits, so a chunk size near 4 GB cannot wrap round and pass.
            if (!haveFormat || !(pcm || floats) || channels == 0 || channels > 8 || frequency == 0 ||
                frequency > 384000 || blockAlign != channels * bits / 8 || chunkSize == 0 ||
                body + static_cast<std::uint64_t>(chunkSize) > fileSize)
                return false;
            m_frequency = static_cast<int>(frequency);
            m_channels = static_cast<int>(channels);
            // 176400 data bytes of 16-bit stereo are 176400 / 4 = 44100 frames, one second at
            // 44100 Hz.
            m_samples = static_cast<std::int64_t>(chunkSize / blockAlign);
            m_length = static_cast<float>(static_cast<double>(m_samples) / m_frequency);
            // Data shorter than one frame, such as 2 bytes of 16-bit stereo, counts as zero frames
            // and is refused.
            return m_samples > 0;
        }
        // RIFF pads odd chunks to an even length: a 25-byte body at offset 20 puts the next chunk
        // at 46.
        at = body + chunkSize + (chunkSize & 1u);
    }
    return false;
}

// The header is tried first, so a plain WAV loads without the SDL library; only the other formats
// depend on it.
bool AudioClip::parseWav(std::string& problem) {
    if (readPlainWavHeader(m_bytes->data(), m_bytes->size(), m_bytes->size())) return true;
    if (!sdl().Load()) {
        problem = "not measurable without SDL's WAV reader (" + sdl().Failure() + ")";
        return false;
    }
    SDL_RWops* rw = sdl().RWFromConstMem(m_bytes->data(), static_cast<int>(m_bytes->size()));
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 tells SDL to close `rw` itself, on failure too, so it is not closed here.
    if (!rw || !sdl().LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        problem = std::string("not a readable WAV file (") + sdl().GetError() + ")";
        return false;
    }
    // Only the format and byte count are wanted now; the audio system decodes the samples again
    // when the clip plays.
    sdl().FreeWAV(buffer);
    const int bytesPerSample = static_cast<int>(SDL_AUDIO_BITSIZE(wavFormat.format)) / 8;
    if (wavFormat.freq <= 0 || wavFormat.channels == 0 || bytesPerSample <= 0) {
        problem = "unusable sample format";
        return false;
    }
    m_frequency = wavFormat.freq;
    m_channels = wavFormat.channels;
    // `length` counts decoded bytes: 96000 bytes of 16-bit mono are 48000 frames.
    m_samples = static_cast<std::int64_t>(length) / (bytesPerSample * m_channels);
    m_length = static_cast<float>(static_cast<double>(m_samples) / m_frequency);
    return true;
}

bool AudioClip::parseOgg(std::string& problem) {
    // The whole image is in memory, so it serves as both head and tail.
    return readVorbisPages(m_bytes->data(), m_bytes->size(), m_bytes->data(), m_bytes->size(), problem);
}

bool AudioClip::readVorbisPages(const std::uint8_t* head, std::size_t headSize, const std::uint8_t* tail,
                                std::size_t tailSize, std::string& problem) {
    // The identification header (Vorbis I): packet type 1, "vorbis", version 0, channels, rate.
    OggPage first;
    // The 30 bytes required cover every offset read from this header; the furthest, the rate, ends
    // at byte 15.
    if (!OggPage::Read(head, headSize, first) || !(first.flags & OggPage::kFirstPage) || first.bodySize < 30 ||
        first.body[0] != 1 || std::memcmp(first.body + 1, "vorbis", 6) != 0 || readLE(first.body + 7, 4) != 0) {
        problem = "not an Ogg Vorbis file";
        return false;
    }
    const int channels = first.body[11];
    const auto frequency = readLE(first.body + 12, 4);
    // The stream plays mono or stereo; more channels would need a down-mix nobody ships.
    if (channels < 1 || channels > 2 || frequency == 0 || frequency > 384000) {
        problem = "unusable sample format (only mono or stereo Ogg Vorbis plays)";
        return false;
    }
    // A Vorbis stream's length is the position at its end-of-stream page, which must end the file.
    OggPage last;
    // The serial number must match the first page, so a file that ends in a different logical
    // stream is refused rather than given that stream's length.
    if (!OggPage::FindLast(tail, tailSize, last) || !(last.flags & OggPage::kLastPage) || last.serial != first.serial) {
        problem = "the Ogg Vorbis file is cut short (it does not end with its last page)";
        return false;
    }
    // All ones means no packet ends on that page; a real last page always ends one.
    if (last.granule == 0 || last.granule == ~std::uint64_t{0} || last.granule > (std::uint64_t{1} << 40)) {
        problem = "the Ogg Vorbis file holds no samples";
        return false;
    }
    m_vorbis = true;
    m_frequency = static_cast<int>(frequency);
    m_channels = channels;
    // The position counts frames, not single samples, so 480000 at 48000 Hz is ten seconds in mono
    // and stereo alike.
    m_samples = static_cast<std::int64_t>(last.granule);
    m_length = static_cast<float>(static_cast<double>(m_samples) / m_frequency);
    return true;
}

}  // namespace engine

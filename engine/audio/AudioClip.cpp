#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/AudioSystem.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlLibrary.h"

namespace engine {

namespace {
bool hasSuffix(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}
void putLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xffu));
}
// Content names sounds by path; the asset database hands ".wav" and ".ogg" files to this.
std::unique_ptr<Asset> loadForDatabase(const std::string& path, const std::filesystem::path& file, ContentReport& report) {
    std::string problem;
    auto clip = AudioClip::Read(file.string(), problem);
    if (!clip) report.Add(path, "", problem);
    return clip;
}

const bool g_loadersRegistered = [] {
    AssetDatabase::RegisterLoader(".wav", loadForDatabase);
    AssetDatabase::RegisterLoader(".ogg", loadForDatabase);
    return true;
}();
}  // namespace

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
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    // Start-up reads a plain WAV's header only: the soundtrack alone is megabytes a headless run never plays.
    if (size > 0 && !hasSuffix(path, ".ogg")) {
        std::uint8_t header[k_WavHeaderBytes];
        const auto want = static_cast<std::streamsize>(std::min<std::streamoff>(size, static_cast<std::streamoff>(sizeof header)));
        if (file.read(reinterpret_cast<char*>(header), want)) {
            auto clip = std::make_unique<AudioClip>();
            clip->m_source = path;
            if (clip->readPlainWavHeader(header, static_cast<std::size_t>(want), static_cast<std::uint64_t>(size))) {
                clip->m_bytesPending = true;
                return clip;
            }
        }
        file.clear();
        file.seekg(0, std::ios::beg);
    }
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (size > 0 && !file.read(reinterpret_cast<char*>(bytes.data()), size)) {
        problem = "the file could not be read";
        return nullptr;
    }
    return decode(path, std::move(bytes), problem);
}

std::unique_ptr<AudioClip> AudioClip::FromEncoded(std::string path, std::vector<std::uint8_t> bytes) {
    std::string problem;
    auto clip = decode(path, std::move(bytes), problem);
    if (!clip) Log::Error("Audio clip {0}: {1}", path, problem);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::decode(std::string path, std::vector<std::uint8_t> bytes, std::string& problem) {
    auto clip = std::make_unique<AudioClip>();
    clip->m_source = std::move(path);
    clip->m_bytes = std::move(bytes);
    if (!clip->parse(clip->m_source, problem)) return nullptr;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string path, const std::vector<std::int16_t>& samples,
                                                  int frequency) {
    return FromEncoded(std::move(path), EncodeWav(samples, frequency));
}

std::vector<std::uint8_t> AudioClip::EncodeWav(const std::vector<std::int16_t>& samples, int frequency) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    // Byte by byte: g++ 12 at -O3 misreads a ranged insert into reserved storage as an overflow.
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    putLE(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    putLE(out, 16, 4);
    putLE(out, 1, 2);  // PCM
    putLE(out, 1, 2);  // mono
    putLE(out, static_cast<std::uint32_t>(frequency), 4);
    putLE(out, static_cast<std::uint32_t>(frequency) * 2, 4);
    putLE(out, 2, 2);
    putLE(out, 16, 2);
    tag("data");
    putLE(out, dataBytes, 4);
    for (std::int16_t s : samples) putLE(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

bool AudioClip::parse(std::string_view path, std::string& problem) {
    // The extension decides; a nameless clip is sniffed by its first bytes.
    bool ogg = hasSuffix(path, ".ogg") ||
               (!hasSuffix(path, ".wav") && m_bytes.size() >= 4 && std::memcmp(m_bytes.data(), "OggS", 4) == 0);
    return ogg ? parseOgg(problem) : parseWav(problem);
}

const std::vector<std::uint8_t>& AudioClip::EncodedBytes() const {
    if (!m_bytesPending) return m_bytes;
    m_bytesPending = false;
    std::ifstream file(m_source, std::ios::binary);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : 0;
    file.seekg(0, std::ios::beg);
    m_bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    if (!file || size <= 0 || !file.read(reinterpret_cast<char*>(m_bytes.data()), size)) {
        // The player hears silence; the audio system reports the clip it could not decode.
        Log::Warning("Audio clip {0}: the file could not be read again to play it", m_source);
        m_bytes.clear();
    }
    return m_bytes;
}

bool AudioClip::readPlainWavHeader(const std::uint8_t* bytes, std::size_t available, std::uint64_t fileSize) {
    if (available < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return false;
    std::uint32_t format = 0, channels = 0, frequency = 0, blockAlign = 0, bits = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    while (at + 8 <= available) {
        const std::uint32_t chunkSize = readLE(bytes + at + 4, 4);
        const std::size_t body = at + 8;
        if (std::memcmp(bytes + at, "fmt ", 4) == 0) {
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
            if (!haveFormat || !(pcm || floats) || channels == 0 || channels > 8 || frequency == 0 ||
                frequency > 384000 || blockAlign != channels * bits / 8 || chunkSize == 0 ||
                body + static_cast<std::uint64_t>(chunkSize) > fileSize)
                return false;
            m_frequency = static_cast<int>(frequency);
            m_channels = static_cast<int>(channels);
            m_samples = static_cast<std::int64_t>(chunkSize / blockAlign);
            m_length = static_cast<float>(static_cast<double>(m_samples) / m_frequency);
            return m_samples > 0;
        }
        at = body + chunkSize + (chunkSize & 1u);
    }
    return false;
}

bool AudioClip::parseWav(std::string& problem) {
    if (readPlainWavHeader(m_bytes.data(), m_bytes.size(), m_bytes.size())) return true;
    if (!sdl().Load()) {
        problem = "not measurable without SDL's WAV reader (" + sdl().Failure() + ")";
        return false;
    }
    SDL_RWops* rw = sdl().RWFromConstMem(m_bytes.data(), static_cast<int>(m_bytes.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!rw || !sdl().LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length)) {
        problem = std::string("not a readable WAV file (") + sdl().GetError() + ")";
        return false;
    }
    sdl().FreeWAV(buffer);
    const int bytesPerSample = static_cast<int>(SDL_AUDIO_BITSIZE(wavFormat.format)) / 8;
    if (wavFormat.freq <= 0 || wavFormat.channels == 0 || bytesPerSample <= 0) {
        problem = "unusable sample format";
        return false;
    }
    m_frequency = wavFormat.freq;
    m_channels = wavFormat.channels;
    m_samples = static_cast<std::int64_t>(length) / (bytesPerSample * m_channels);
    m_length = static_cast<float>(static_cast<double>(m_samples) / m_frequency);
    return true;
}

bool AudioClip::parseOgg(std::string& problem) {
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(m_bytes.data(), static_cast<int>(m_bytes.size()), &error, nullptr);
    if (!vorbis) {
        problem = "not a readable OGG file (decoder error " + std::to_string(error) + ")";
        return false;
    }
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    m_frequency = static_cast<int>(info.sample_rate);
    m_channels = info.channels;
    m_samples = static_cast<std::int64_t>(stb_vorbis_stream_length_in_samples(vorbis));
    stb_vorbis_close(vorbis);
    if (m_frequency <= 0 || m_channels <= 0) {
        problem = "unusable sample format";
        return false;
    }
    m_length = static_cast<float>(static_cast<double>(m_samples) / m_frequency);
    return true;
}

}  // namespace engine

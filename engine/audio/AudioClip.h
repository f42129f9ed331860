#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

// A sound loaded from a WAV or OGG file (content: the asset database loads ".wav"/".ogg"). The clip keeps the encoded bytes; the audio system
// decodes a WAV into mixer samples the first time the clip plays on a real device and streams an
// OGG, so clips load (and report their length) the same way with or without a device. A plain PCM
// or float WAV is known by its header alone, an Ogg Vorbis file by its first and last pages: their
// bytes are read when they are first asked for.
class AudioClip final : public Asset {
    TT_TYPE(AudioClip)

public:
    AudioClip() = default;
    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Reads a .wav or .ogg file; on failure logs one line and returns null.
    static std::unique_ptr<AudioClip> Load(const std::string& path);
    // Like Load, but hands the problem back instead of logging it (content loading reports it).
    static std::unique_ptr<AudioClip> Read(const std::string& path, std::string& problem);
    // Parses an encoded WAV or OGG image held in memory; `path` names it in log lines.
    static std::unique_ptr<AudioClip> FromEncoded(std::string path, std::vector<std::uint8_t> bytes);
    // Builds a clip from mono 16-bit samples (tests and generated sounds).
    static std::unique_ptr<AudioClip> FromSamples(std::string path, const std::vector<std::int16_t>& samples,
                                                  int frequency);

    float Length() const { return m_length; }  // seconds
    int Frequency() const { return m_frequency; }
    int Channels() const { return m_channels; }
    std::int64_t Samples() const { return m_samples; }  // frames per channel
    // The whole encoded file (read now if only its header was read at load; empty if that fails).
    const std::vector<std::uint8_t>& EncodedBytes() const { return *SharedEncodedBytes(); }
    // The same bytes, shared with a decoder that may outlive the clip (never null).
    std::shared_ptr<const std::vector<std::uint8_t>> SharedEncodedBytes() const;
    // An Ogg Vorbis file (streamed when it plays) rather than a WAV.
    bool IsVorbis() const { return m_vorbis; }
    // The file it was read from (the asset path once the asset database loads it).
    const std::string& Source() const { return Path().empty() ? m_source : Path(); }

    // Mono 16-bit WAV image of `samples` (also what the sound generator writes).
    static std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int frequency);

private:
    static std::unique_ptr<AudioClip> decode(std::string path, std::vector<std::uint8_t> bytes, std::string& problem);
    bool parse(std::string_view path, std::string& problem);
    bool parseWav(std::string& problem);
    bool parseOgg(std::string& problem);
    // Length and format straight from a plain PCM/float header; false leaves it to SDL's reader.
    bool readPlainWavHeader(const std::uint8_t* bytes, std::size_t available, std::uint64_t fileSize);
    // Format from the first page's identification header, length from the last page's position.
    bool readVorbisPages(const std::uint8_t* head, std::size_t headSize, const std::uint8_t* tail, std::size_t tailSize,
                         std::string& problem);

    std::string m_source;
    mutable std::shared_ptr<const std::vector<std::uint8_t>> m_bytes = std::make_shared<const std::vector<std::uint8_t>>();
    // Set while only the header is in memory; the rest is read from m_source on first use.
    mutable bool m_bytesPending = false;
    float m_length = 0.f;
    int m_frequency = 0;
    int m_channels = 0;
    std::int64_t m_samples = 0;
    bool m_vorbis = false;
};

}  // namespace engine

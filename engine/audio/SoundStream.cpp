#include "engine/audio/SoundStream.h"

#include <algorithm>
#include <cmath>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/OggPage.h"

namespace engine {

namespace {
// Packets in a row that decode to nothing before the stream counts as broken (the first may be empty).
constexpr int kMaxEmptyFrames = 3;
}  // namespace

SoundStream::SoundStream(std::shared_ptr<const std::vector<std::uint8_t>> encoded, std::int64_t frames, int deviceRate,
                         bool loop, float rate)
    : m_encoded(std::move(encoded)),
      m_frames(frames),
      m_deviceRate(deviceRate),
      m_loop(loop),
      m_rate(std::isnan(rate) || rate <= 0.f ? 1.f : rate) {}

SoundStream::~SoundStream() {
    if (m_vorbis) stb_vorbis_close(m_vorbis);
}

void SoundStream::fail(std::string problem) {
    m_problem = std::move(problem);
    m_failed.store(true, std::memory_order_release);
}

bool SoundStream::open() {
    m_opened = true;
    if (!m_encoded || m_encoded->empty() || m_frames <= 0 || m_deviceRate <= 0) {
        fail("there is nothing to decode");
        return false;
    }
    const std::vector<std::uint8_t>& bytes = *m_encoded;
    // Every page checked before the first sound: a damaged file is refused, never played as noise.
    std::size_t at = 0;
    OggPage page;
    while (at < bytes.size()) {
        if (!OggPage::Read(bytes.data() + at, bytes.size() - at, page)) {
            fail("the Ogg data is cut short or damaged at byte " + std::to_string(at));
            return false;
        }
        if (!page.ChecksumMatches()) {
            fail("the Ogg page at byte " + std::to_string(at) + " is damaged (its checksum does not match)");
            return false;
        }
        at += page.size;
    }
    if (!(page.flags & OggPage::kLastPage)) {
        fail("the Ogg data does not end with its last page");
        return false;
    }
    int error = 0;
    m_vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!m_vorbis) {
        fail("not a readable Vorbis stream (decoder error " + std::to_string(error) + ")");
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(m_vorbis);
    m_channels = info.channels;
    if (m_channels < 1 || m_channels > 2 || info.sample_rate == 0) {
        fail("unusable sample format (" + std::to_string(m_channels) + " channels)");
        return false;
    }
    m_step = static_cast<double>(info.sample_rate) * m_rate / m_deviceRate;
    // The frame before the first sample is silence, as before any sound.
    m_source.assign(2, 0.f);
    return true;
}

bool SoundStream::decodeMore() {
    int channels = 0;
    float** pcm = nullptr;
    const int decoded = stb_vorbis_get_frame_float(m_vorbis, &channels, &pcm);
    if (decoded <= 0) {
        // Fewer samples than the last page promised: the data is damaged.
        if (++m_emptyFrames <= kMaxEmptyFrames) return true;
        fail("the Vorbis stream ends after " + std::to_string(m_passFrames) + " of its " + std::to_string(m_frames) +
             " samples (decoder error " + std::to_string(stb_vorbis_get_error(m_vorbis)) + ")");
        return false;
    }
    m_emptyFrames = 0;
    // Whatever a decoder gives past the track's length is padding, never part of the loop.
    const auto take = static_cast<std::size_t>(std::min<std::int64_t>(decoded, m_frames - m_passFrames));
    const float* left = pcm[0];
    const float* right = pcm[std::min(channels, 2) - 1];
    const std::size_t end = m_source.size();
    m_source.resize(end + take * 2);
    for (std::size_t i = 0; i < take; ++i) {
        m_source[end + i * 2] = left[i];
        m_source[end + i * 2 + 1] = right[i];
    }
    m_passFrames += static_cast<std::int64_t>(take);
    if (m_passFrames < m_frames) return true;
    if (!m_loop) {
        m_decodedAll = true;
        return true;
    }
    // Straight back to the first sample: the next packet's samples follow the last ones directly.
    m_passFrames = 0;
    if (!stb_vorbis_seek_start(m_vorbis)) {
        fail("the Vorbis stream could not return to its start");
        return false;
    }
    return true;
}

float SoundStream::sample(std::size_t frame, int side) const {
    return frame * 2 < m_source.size() ? m_source[frame * 2 + static_cast<std::size_t>(side)] : 0.f;
}

int SoundStream::Read(float* out, int frames) {
    if (frames <= 0) return 0;
    int got = 0;
    if (!Failed() && !Ended() && (m_opened || open())) {
        for (; got < frames; ++got) {
            const auto at = static_cast<std::size_t>(m_position);
            // A one-shot ends at its last sample; past it the cubic reads silence.
            if (!m_loop && m_decodedAll && static_cast<double>(m_dropped) + m_position >= static_cast<double>(m_frames)) {
                m_ended.store(true, std::memory_order_release);
                break;
            }
            while (!m_decodedAll && (at + 3) * 2 > m_source.size())
                if (!decodeMore()) break;
            if (Failed()) break;
            // Cubic (Catmull-Rom) through the frames around the position; exactly the sample on it.
            const auto t = static_cast<float>(m_position - static_cast<double>(at));
            for (int side = 0; side < 2; ++side) {
                const float y0 = sample(at - 1, side), y1 = sample(at, side), y2 = sample(at + 1, side),
                            y3 = sample(at + 2, side);
                const float c1 = 0.5f * (y2 - y0);
                const float c2 = y0 - 2.5f * y1 + 2.f * y2 - 0.5f * y3;
                const float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
                out[static_cast<std::size_t>(got) * 2 + static_cast<std::size_t>(side)] = ((c3 * t + c2) * t + c1) * t + y1;
            }
            m_position += m_step;
        }
        // Frames behind the position are played: keep one before it for the next cubic.
        const auto keepFrom = static_cast<std::size_t>(m_position) - 1;
        if (keepFrom > 0 && keepFrom * 2 <= m_source.size()) {
            m_source.erase(m_source.begin(), m_source.begin() + static_cast<std::ptrdiff_t>(keepFrom * 2));
            m_position -= static_cast<double>(keepFrom);
            m_dropped += static_cast<std::int64_t>(keepFrom);
        }
    }
    if (Failed()) got = 0;
    std::fill(out + static_cast<std::size_t>(got) * 2, out + static_cast<std::size_t>(frames) * 2, 0.f);
    return got;
}

}  // namespace engine

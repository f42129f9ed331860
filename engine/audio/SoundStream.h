#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stb_vorbis;

namespace engine {

// Decodes a mono or stereo Ogg Vorbis image a little at a time into interleaved stereo float
// frames at the device's rate, so a long track never has to be decoded whole. Made on the game
// thread (which only hands over the bytes), then read by the audio device's thread alone: the
// decoder opens on the first Read. A loop wraps from the track's last sample straight to its
// first and the rate conversion (cubic, its position carried across every packet and the seam)
// never sees the join, so there is no gap and no click, and one pass is exactly `frames` long.
// Damaged data (a bad page checksum, a stream that ends early, a decoder error) stops the stream:
// it stays silent and says why through Failed() and Problem() for the game thread to report.
class SoundStream {
public:
    // `frames`: the track's length in samples per channel (from its last page); `rate`: the
    // playback speed (2 plays an octave up in half the time).
    SoundStream(std::shared_ptr<const std::vector<std::uint8_t>> encoded, std::int64_t frames, int deviceRate, bool loop,
                float rate = 1.f);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Writes `frames` stereo frames to `out`: fewer (the rest silence) only when a one-shot
    // ends or the stream fails. Only ever called from one thread.
    int Read(float* out, int frames);
    // A one-shot has played to its end.
    bool Ended() const { return m_ended.load(std::memory_order_acquire); }
    bool Failed() const { return m_failed.load(std::memory_order_acquire); }
    // Why it failed (read it once Failed() is true).
    const std::string& Problem() const { return m_problem; }

private:
    bool open();
    // Decodes one Vorbis packet onto m_source (wrapping to the start for a loop); false when it failed.
    bool decodeMore();
    void fail(std::string problem);
    // Source frame `i` of m_source, or silence past the end of a one-shot.
    float sample(std::size_t frame, int side) const;

    std::shared_ptr<const std::vector<std::uint8_t>> m_encoded;
    std::int64_t m_frames;
    int m_deviceRate;
    bool m_loop;
    float m_rate;

    stb_vorbis* m_vorbis = nullptr;
    int m_channels = 0;
    double m_step = 1.0;            // source frames per device frame
    std::int64_t m_passFrames = 0;  // samples decoded in this pass through the track
    int m_emptyFrames = 0;          // packets in a row that gave nothing
    bool m_opened = false;
    bool m_decodedAll = false;      // a one-shot's last sample is in m_source
    // Decoded stereo frames not yet played past; m_source[0] is the frame before the position.
    std::vector<float> m_source;
    double m_position = 1.0;         // in frames of m_source
    std::int64_t m_dropped = -1;     // frames dropped from m_source's front (the -1: silence before the start)
    std::string m_problem;
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_failed{false};
};

}  // namespace engine

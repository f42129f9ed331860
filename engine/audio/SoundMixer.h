#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class SoundStream;

// Mixes decoded sounds and streams on a fixed set of channels into interleaved stereo float frames:
// what the game needs of a mixer (start, loop, volume, rate, pause, halt, "still playing?") and
// nothing more. The audio device's thread calls Mix; the game thread controls the channels; a
// mutex keeps the two apart for the few instructions either takes (streams decode outside it).
class SoundMixer {
public:
    // Interleaved stereo frames at the device's rate.
    using Samples = std::vector<float>;

    explicit SoundMixer(int channels);

    // Starts `sound` on a free channel; -1 when every channel is busy or the sound is empty.
    // `rate` is the playback speed: 2 plays an octave higher in half the time (clamped to
    // [kMinRate, kMaxRate]); between samples the mixer interpolates linearly.
    int Play(std::shared_ptr<const Samples> sound, bool loop, float rate = 1.f);
    static constexpr float kMinRate = 0.25f;
    static constexpr float kMaxRate = 4.f;
    // Starts a stream (it loops, or not, and keeps its rate, as it was made); -1 as for Play.
    // The channel plays until the stream ends; a failed stream holds its channel, silent.
    int PlayStream(std::shared_ptr<SoundStream> stream);
    void Halt(int channel);
    void HaltAll();
    // 0 (silent) to 1 (as decoded).
    void SetVolume(int channel, float volume);
    void SetPaused(int channel, bool paused);
    // Started and neither finished nor halted; a paused channel still plays.
    bool Playing(int channel) const;
    int ChannelCount() const { return static_cast<int>(m_channels.size()); }

    // Writes `frames` stereo frames: the sum of every playing channel, clipped to [-1, 1].
    // Never called from two threads at once.
    void Mix(float* out, int frames);

private:
    struct Channel {
        std::shared_ptr<const Samples> sound;
        std::shared_ptr<SoundStream> stream;  // instead of a sound
        double frame = 0.0;  // fractional when the rate is not 1
        float rate = 1.f;
        float volume = 1.f;
        bool loop = false;
        bool paused = false;
    };
    bool valid(int channel) const { return channel >= 0 && channel < static_cast<int>(m_channels.size()); }

    mutable std::mutex m_mutex;
    std::vector<Channel> m_channels;
    // Mix's own: the streams it reads this time, and what they gave.
    struct Reading {
        std::size_t channel;
        std::shared_ptr<SoundStream> stream;
        int got;
    };
    std::vector<Reading> m_reading;
    std::vector<float> m_streamed;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/audio/SoundMixer.h"
#include "engine/core/System.h"

namespace engine {

class AudioClip;
class SoundStream;

// One sound that was started, as tests and tools read it back.
struct AudioPlayRecord {
    const AudioClip* clip = nullptr;
    std::string clipName;
    float volume = 1.f;  // the source's volume times the one-shot's volume scale
    bool muted = false;
    bool loop = false;
    bool oneShot = false;
    float pitch = 1.f;  // playback rate: 2 is an octave up
    std::uint64_t sourceId = 0;  // instance id of the playing source
    double time = 0.0;           // unscaled seconds since the runtime started
};

// Plays clips through SDL's audio device and our own small mixer: every sound (music and effects
// alike) is a voice on its own mixer channel, so they all mix together. A WAV is decoded whole on
// its first play; an OGG (the soundtrack) is streamed, decoded a packet at a time on the device's
// thread. Without a device (headless, or the device would not open) nothing is decoded: voices run
// on a simulated clock taken from the clip's length, and everything works the same, silently. A
// stream that fails goes on that clock too, after one error line. Every started voice is recorded
// in the play log.
class AudioSystem final : public System {
public:
    using VoiceId = std::uint64_t;
    static constexpr int kMixerChannels = 32;
    static constexpr std::size_t kPlayLogLimit = 4096;

    // `openDevice` false: stay silent from the start without trying (headless runs).
    explicit AudioSystem(bool openDevice = true);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    const char* SystemName() const override { return "AudioSystem"; }
    // The current runtime's audio system, or null.
    static AudioSystem* Current();
    bool DeviceOpen() const { return m_deviceOpen; }

    // Starts `clip`; the voice belongs to `owner` (a source's instance id) and is heard at
    // volume * scale unless muted, `pitch` times as fast and as high (clamped to the mixer's rates).
    VoiceId Start(const AudioClip& clip, std::uint64_t owner, float volume, float scale, bool muted, bool loop,
                  bool oneShot, float pitch = 1.f);
    void Stop(VoiceId voice);
    void SetPaused(VoiceId voice, bool paused);
    // Started and not finished or stopped (a paused voice still counts).
    bool IsActive(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    // Seconds into the clip (wrapped for loops).
    float Position(VoiceId voice) const;
    // Applies a source's new volume or mute flag to every voice it owns.
    void SetOwnerVolume(std::uint64_t owner, float volume, bool muted);
    void StopOwner(std::uint64_t owner);
    void StopAll();
    std::size_t ActiveVoiceCount() const;

    const std::vector<AudioPlayRecord>& PlayLog() const { return m_playLog; }
    void ClearPlayLog() { m_playLog.clear(); }

    // Reports failed streams (their voices go on silently) and drops finished voices.
    void AfterLateUpdate() override;
    void OnSceneCleared() override { StopAll(); }

    // A clip is going away: halt what plays it and free its decoded chunk (every system).
    static void ForgetClip(const AudioClip* clip);

private:
    struct Voice {
        VoiceId id = 0;
        const AudioClip* clip = nullptr;
        std::uint64_t owner = 0;
        float volume = 1.f;
        float scale = 1.f;
        float pitch = 1.f;
        bool muted = false;
        bool loop = false;
        bool paused = false;
        int channel = -1;  // mixer channel, -1 when simulated
        std::shared_ptr<SoundStream> stream;  // what the channel plays, for an OGG clip
        double start = 0.0;
        double pausedAt = 0.0;
    };

    static double now();
    bool finished(const Voice& v) const;
    double elapsed(const Voice& v) const;
    void applyVolume(const Voice& v);
    void halt(Voice& v);
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    // The clip decoded to the device's format, made on first use (null: it failed to decode).
    std::shared_ptr<const SoundMixer::Samples> soundFor(const AudioClip& clip);
    // Starts `v` on a mixer channel, decoded whole or streamed; false leaves it on the simulated clock.
    bool startOnDevice(Voice& v);
    void forget(const AudioClip* clip);
    void openDevice();

    bool m_sdlAudio = false;
    bool m_deviceOpen = false;
    std::uint32_t m_device = 0;
    int m_deviceRate = 48000;
    SoundMixer m_mixer{kMixerChannels};
    std::vector<Voice> m_voices;
    std::vector<VoiceId> m_channelVoice;  // which voice a mixer channel was last given to
    std::unordered_map<const AudioClip*, std::shared_ptr<const SoundMixer::Samples>> m_sounds;
    // Streamed clips that failed once: they are not decoded (nor reported) again.
    std::unordered_set<const AudioClip*> m_brokenStreams;
    std::vector<AudioPlayRecord> m_playLog;
};

}  // namespace engine

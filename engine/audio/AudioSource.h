#pragma once
#include "engine/audio/AudioSystem.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;

// Plays a clip on its node: one main sound (Play/Stop/Pause, looping or not) plus any number of
// one-shots laid on top. Volume and mute apply at once to everything the source plays; a muted
// source keeps playing silently. Needs the runtime's AudioSystem; without one it stays silent.
class AudioSource final : public Component {
    TT_TYPE(AudioSource)

public:
    const AudioClip* Clip() const { return m_Clip; }
    // A new clip stops the main sound (one-shots go on).
    void SetClip(const AudioClip* clip);
    float Volume() const { return m_Volume; }
    void SetVolume(float volume);  // clamped to [0, 1]
    bool Mute() const { return m_Mute; }
    void SetMute(bool mute);
    // Read by the next Play.
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    bool PlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }

    // Starts the clip from the beginning (restarts it if it was playing); no clip: nothing.
    void Play();
    // Stops the main sound and the one-shots of this source.
    void Stop();
    void Pause();
    void UnPause();
    // The main sound is playing (not paused, not finished).
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the main sound.
    float Time() const;
    // Plays `clip` once on top of whatever plays, at the source's volume times `volumeScale`,
    // `pitch` times as fast and as high.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.f, float pitch = 1.f);

    void Serialize(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void stopEverything();

    const AudioClip* m_Clip = nullptr;
    float m_Volume = 1.f;
    bool m_Mute = false;
    bool m_Loop = false;
    bool m_PlayOnAwake = true;

    AudioSystem::VoiceId m_voice = 0;
};

}  // namespace engine

#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/core/AudioVariablesEditor.h"
#include "game/core/Singleton.h"

namespace SDK {
class SoundManager;

// Music, one-shot effects and button clicks on three sources, following the music and sound
// switches of the settings. The volumes stay at the settings' 0.5; only the mute flags follow.
class SoundManagerBase : public Patterns::Singleton<SoundManager> {
public:
    // "Music Source", "Sound Source" and "UI Sound Source" among the descendants.
    void setRefs() override;
    void OnEnable() override;

    bool IsMusicMuted();
    bool IsSFXMuted();
    // With no clip, the configuration's default soundtrack.
    void PlayMusic(const engine::AudioClip* soundtrack = nullptr);
    // `pitch` is the playback rate (2: an octave up).
    virtual void PlaySFX(const engine::AudioClip* audioClip, float pitch = 1.f);
    // Plays one clip of the configuration's audio section as an effect; nothing without a manager or clip.
    static void PlayConfigured(const engine::AudioClip* AudioVariablesEditor::*clip, float pitch = 1.f);
    // With no clip, the configuration's default button sound.
    virtual void PlayUIClickSound(const engine::AudioClip* clickSound = nullptr);
    // The audio section of the configuration, or null when the configuration is missing.
    const AudioVariablesEditor* Audio() const;

    engine::AudioSource* MusicSource() const { return m_MusicSource.Get(); }
    engine::AudioSource* SoundSource() const { return m_SoundSource.Get(); }
    engine::AudioSource* UiSoundSource() const { return m_UiSoundSource.Get(); }

protected:
    void OnAwakeEvent() override;
    void OnDisable() override;

private:
    void applyMusic();
    void applySound();
    void onButtonClicked(engine::ui::Button*) { PlayUIClickSound(); }
    void onLevelCompleted() { PlayConfigured(&AudioVariablesEditor::WinSound); }
    void onLevelFailed() { PlayConfigured(&AudioVariablesEditor::FailSound); }

    engine::Handle<engine::AudioSource> m_MusicSource;
    engine::Handle<engine::AudioSource> m_SoundSource;
    engine::Handle<engine::AudioSource> m_UiSoundSource;
};

}  // namespace SDK

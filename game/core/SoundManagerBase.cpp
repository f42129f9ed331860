/*
 * Plays music, effects and button clicks through three audio sources that setRefs finds by node
 * name. OnEnable ties the settings' change events, the level events and button clicks to handlers
 * here, which either copy volume and mute flag onto the sources or play a clip. Each play method
 * checks the stored switch at the moment of the call, so the settings are not copied into fields.
 * The clips that callers leave out come from the configuration's audio section.
 */
#include "game/core/SoundManagerBase.h"

#include "engine/core/Log.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/StorageManager.h"
// The singleton base needs the complete subclass for its bookkeeping.
#include "game/core/SoundManager.h"

namespace SDK {

using Extensions::FindingChildExtension;
using Savings::StorageManager;

void SoundManagerBase::setRefs() {
    m_MusicSource.Reset(FindingChildExtension::FindDeepChild<engine::AudioSource>(GetNode(), "Music Source"));
    m_SoundSource.Reset(FindingChildExtension::FindDeepChild<engine::AudioSource>(GetNode(), "Sound Source"));
    m_UiSoundSource.Reset(FindingChildExtension::FindDeepChild<engine::AudioSource>(GetNode(), "UI Sound Source"));
}

// The sources take over the stored settings here, because the change events connected in OnEnable
// only report later changes.
void SoundManagerBase::OnAwakeEvent() {
    applyMusic();
    applySound();
}

// Each Add here needs its matching Remove in OnDisable.
void SoundManagerBase::OnEnable() {
    StorageManager::Instance()->Music().onValueChanged.Add(this, &SoundManagerBase::applyMusic);
    StorageManager::Instance()->Sound().onValueChanged.Add(this, &SoundManagerBase::applySound);
    engine::ui::Button::onAnyClick.Add(this, &SoundManagerBase::onButtonClicked);
    GameManager::onLevelCompleted.Add(this, &SoundManagerBase::onLevelCompleted);
    GameManager::onLevelFailed.Add(this, &SoundManagerBase::onLevelFailed);
}

void SoundManagerBase::OnDisable() {
    Singleton::OnDisable();
    engine::ui::Button::onAnyClick.Remove(this, &SoundManagerBase::onButtonClicked);
    GameManager::onLevelCompleted.Remove(this, &SoundManagerBase::onLevelCompleted);
    GameManager::onLevelFailed.Remove(this, &SoundManagerBase::onLevelFailed);
    // Storage comes last because it may be gone: the early return then skips only the two removals
    // that need it, and the static events above are already disconnected.
    StorageManager* storage = StorageManager::Instance();
    if (!storage) return;  // the app is quitting
    storage->Music().onValueChanged.Remove(this, &SoundManagerBase::applyMusic);
    storage->Sound().onValueChanged.Remove(this, &SoundManagerBase::applySound);
}

bool SoundManagerBase::IsMusicMuted() { return !StorageManager::Instance()->Music().IsOn(); }

bool SoundManagerBase::IsSFXMuted() { return !StorageManager::Instance()->Sound().IsOn(); }

const AudioVariablesEditor* SoundManagerBase::Audio() const {
    const GameConfig* config = GameConfig::Instance();
    return config ? &config->Audio() : nullptr;
}

void SoundManagerBase::applyMusic() {
    engine::AudioSource* music = m_MusicSource.Get();
    if (!music) return;
    music->SetVolume(StorageManager::Instance()->Music().Value());
    // Muted music keeps playing silently, so it comes back where it is.
    music->SetMute(IsMusicMuted());
}

void SoundManagerBase::applySound() {
    const float volume = StorageManager::Instance()->Sound().Value();
    const bool muted = IsSFXMuted();
    // Effects and button clicks share one setting, and a missing source does not keep the other
    // from being updated.
    for (engine::AudioSource* source : {m_SoundSource.Get(), m_UiSoundSource.Get()}) {
        if (!source) continue;
        source->SetVolume(volume);
        source->SetMute(muted);
    }
}

// A call made while music is muted returns before a clip is chosen, so it leaves the source as it
// was.
void SoundManagerBase::PlayMusic(const engine::AudioClip* soundtrack) {
    engine::AudioSource* music = m_MusicSource.Get();
    if (IsMusicMuted() || !music) return;
    if (soundtrack) {
        music->SetClip(soundtrack);
    } else {
        const AudioVariablesEditor* audio = Audio();
        if (!audio || !audio->DefaultSoundtrack) return;
        music->SetClip(audio->DefaultSoundtrack);
    }
    // A source that is already playing is not started a second time, so repeated calls are
    // harmless to the running track.
    if (music->IsPlaying()) return;
    if (music->Clip()) music->Play();
    else engine::Log::Error("Music audio clip wasn't set!");
}

void SoundManagerBase::PlaySFX(const engine::AudioClip* audioClip, float pitch) {
    engine::AudioSource* source = m_SoundSource.Get();
    if (IsSFXMuted() || !source || !audioClip) return;
    // At the source's volume: effects sit above the soundtrack, which is mastered quieter.
    source->PlayOneShot(audioClip, 1.f, pitch);
}

// The argument is a pointer to a member, so the caller names a field and the clip is looked up
// only now: &AudioVariablesEditor::WinSound plays whatever clip the configuration holds there.
void SoundManagerBase::PlayConfigured(const engine::AudioClip* AudioVariablesEditor::*clip, float pitch) {
    // IsInstanceNull is asked before Instance(), so a level event arriving without a manager ends
    // in silence.
    SoundManager* sounds = IsInstanceNull() ? nullptr : Instance();
    const AudioVariablesEditor* audio = sounds ? sounds->Audio() : nullptr;
    if (audio && audio->*clip) sounds->PlaySFX(audio->*clip, pitch);
}

void SoundManagerBase::PlayUIClickSound(const engine::AudioClip* clickSound) {
    engine::AudioSource* source = m_UiSoundSource.Get();
    if (IsSFXMuted() || !source) return;
    // A clip passed by the caller is played directly, without consulting the configuration.
    if (clickSound) {
        source->PlayOneShot(clickSound);
        return;
    }
    if (!source->Clip()) {
        engine::Log::Error("Button click sound wasn't set!");
        return;
    }
    const AudioVariablesEditor* audio = Audio();
    if (audio && audio->UiButtonDefaultSound) source->PlayOneShot(audio->UiButtonDefaultSound);
}

}  // namespace SDK

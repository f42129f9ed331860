/*
 * Passes a component's play, pause and volume calls to the current AudioSystem, which owns the
 * voices. The source keeps only the id of its main sound, with 0 for none, and tags each voice it
 * starts with InstanceId(), so that volume changes and full stops also reach one-shots whose ids
 * it doesn't keep. Without a system the settings are still stored.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/content/Archive.h"
#include "engine/core/Log.h"

namespace engine {

TT_REGISTER_COMPONENT(AudioSource)

void AudioSource::SetClip(const AudioClip* clip) {
    if (clip == m_Clip) return;
    // Stopping by id rather than by owner is what spares the one-shots.
    if (auto* audio = AudioSystem::Current(); audio && m_voice) audio->Stop(m_voice);
    m_voice = 0;
    m_Clip = clip;
}

void AudioSource::SetVolume(float volume) {
    m_Volume = std::clamp(volume, 0.f, 1.f);
    if (auto* audio = AudioSystem::Current()) audio->SetOwnerVolume(InstanceId(), m_Volume, m_Mute);
}

void AudioSource::SetMute(bool mute) {
    m_Mute = mute;
    if (auto* audio = AudioSystem::Current()) audio->SetOwnerVolume(InstanceId(), m_Volume, m_Mute);
}

void AudioSource::Play() {
    auto* audio = AudioSystem::Current();
    if (!audio || !m_Clip) return;
    // The id may be of a sound that has already ended and been removed; stopping it then does
    // nothing.
    if (m_voice) audio->Stop(m_voice);
    m_voice = audio->Start(*m_Clip, InstanceId(), m_Volume, 1.f, m_Mute, m_Loop, false);
}

void AudioSource::Stop() { stopEverything(); }

void AudioSource::Pause() {
    if (auto* audio = AudioSystem::Current(); audio && m_voice) audio->SetPaused(m_voice, true);
}

void AudioSource::UnPause() {
    if (auto* audio = AudioSystem::Current(); audio && m_voice) audio->SetPaused(m_voice, false);
}

bool AudioSource::IsPlaying() const {
    auto* audio = AudioSystem::Current();
    // A paused voice still counts as active, hence the separate test.
    return audio && m_voice && audio->IsActive(m_voice) && !audio->IsPaused(m_voice);
}

bool AudioSource::IsPaused() const {
    auto* audio = AudioSystem::Current();
    return audio && m_voice && audio->IsPaused(m_voice);
}

float AudioSource::Time() const {
    auto* audio = AudioSystem::Current();
    return audio && m_voice ? audio->Position(m_voice) : 0.f;
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale, float pitch) {
    if (!clip) {
        Log::Warning("PlayOneShot on {0} was given no audio clip.", GetNode() ? GetNode()->Name() : std::string("?"));
        return;
    }
    // The scale may exceed 1: a source at 0.5 with a scale of 1.5 is heard at 0.75.
    if (auto* audio = AudioSystem::Current())
        audio->Start(*clip, InstanceId(), m_Volume, std::max(0.f, volumeScale), m_Mute, false, true, pitch);
}

void AudioSource::Serialize(Archive& a) {
    a("m_Clip", m_Clip);
    a("m_Volume", m_Volume);
    a("m_Mute", m_Mute);
    a("m_Loop", m_Loop);
    a("m_PlayOnAwake", m_PlayOnAwake);
    // Loading writes the field directly, past the clamp in SetVolume.
    if (a.IsLoading()) m_Volume = std::clamp(m_Volume, 0.f, 1.f);
}

void AudioSource::OnEnable() {
    // Runs at each enabling, so a source that was disabled starts its clip again from the
    // beginning.
    if (m_PlayOnAwake) Play();
}

void AudioSource::OnDisable() { stopEverything(); }
void AudioSource::OnDestroy() { stopEverything(); }

void AudioSource::stopEverything() {
    if (auto* audio = AudioSystem::Current()) audio->StopOwner(InstanceId());
    m_voice = 0;
}

}  // namespace engine

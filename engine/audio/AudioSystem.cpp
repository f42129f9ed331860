#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
std::vector<AudioSystem*>& liveSystems() {
    static std::vector<AudioSystem*> list;
    return list;
}
// Voice ids are unique across systems so a stale id never names another system's voice.
AudioSystem::VoiceId g_nextVoice = 1;
}  // namespace

AudioSystem::AudioSystem(bool openDevice) {
    liveSystems().push_back(this);
    if (openDevice) this->openDevice();
}

AudioSystem::~AudioSystem() {
    auto& list = liveSystems();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (m_deviceOpen) {
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : m_chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (m_sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::openDevice() {
    // One warning when there is no device; from then on the system is silent and never complains.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio device could not be opened ({0}); the game runs without sound.", SDL_GetError());
        return;
    }
    m_sdlAudio = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning("Audio device could not be opened ({0}); the game runs without sound.", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_sdlAudio = false;
        return;
    }
    Mix_AllocateChannels(kMixerChannels);
    m_channelVoice.assign(kMixerChannels, 0);
    m_deviceOpen = true;
}

AudioSystem* AudioSystem::Current() { return Runtime::GetSystem<AudioSystem>(); }

double AudioSystem::now() {
    Runtime* r = Runtime::CurrentOrNull();
    return r ? r->Clock().unscaledTime : 0.0;
}

AudioSystem::VoiceId AudioSystem::Start(const AudioClip& clip, std::uint64_t owner, float volume, float scale,
                                        bool muted, bool loop, bool oneShot) {
    Voice v;
    v.id = g_nextVoice++;
    v.clip = &clip;
    v.owner = owner;
    v.volume = volume;
    v.scale = scale;
    v.muted = muted;
    v.loop = loop;
    v.start = now();

    if (m_playLog.size() >= kPlayLogLimit)
        m_playLog.erase(m_playLog.begin(), m_playLog.begin() + static_cast<std::ptrdiff_t>(kPlayLogLimit / 2));
    m_playLog.push_back({&clip, clip.Name().empty() ? clip.Source() : clip.Name(), volume * scale, muted, loop,
                         oneShot, owner, v.start});

    if (m_deviceOpen) {
        if (Mix_Chunk* chunk = chunkFor(clip)) {
            int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
            // All channels busy: the voice still runs on the simulated clock, unheard.
            if (channel >= 0 && channel < static_cast<int>(m_channelVoice.size())) {
                v.channel = channel;
                m_channelVoice[static_cast<std::size_t>(channel)] = v.id;
                applyVolume(v);
            }
        }
    }
    m_voices.push_back(v);
    return v.id;
}

Mix_Chunk* AudioSystem::chunkFor(const AudioClip& clip) {
    auto it = m_chunks.find(&clip);
    if (it != m_chunks.end()) return it->second;
    const auto& bytes = clip.EncodedBytes();
    Mix_Chunk* chunk = nullptr;
    if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) chunk = Mix_LoadWAV_RW(rw, 1);
    // A clip that fails to decode is reported once and then stays silent.
    if (!chunk) Log::Error("Audio clip {0} could not be decoded: {1}", clip.Source(), Mix_GetError());
    m_chunks.emplace(&clip, chunk);
    return chunk;
}

AudioSystem::Voice* AudioSystem::find(VoiceId id) {
    for (auto& v : m_voices)
        if (v.id == id) return &v;
    return nullptr;
}

const AudioSystem::Voice* AudioSystem::find(VoiceId id) const {
    for (auto& v : m_voices)
        if (v.id == id) return &v;
    return nullptr;
}

double AudioSystem::elapsed(const Voice& v) const { return (v.paused ? v.pausedAt : now()) - v.start; }

bool AudioSystem::finished(const Voice& v) const {
    if (v.channel >= 0) {
        auto ch = static_cast<std::size_t>(v.channel);
        return m_channelVoice[ch] != v.id || Mix_Playing(v.channel) == 0;
    }
    return !v.loop && elapsed(v) >= static_cast<double>(v.clip->Length());
}

void AudioSystem::applyVolume(const Voice& v) const {
    if (v.channel < 0) return;
    float heard = v.muted ? 0.f : std::clamp(v.volume * v.scale, 0.f, 1.f);
    Mix_Volume(v.channel, static_cast<int>(std::lround(heard * MIX_MAX_VOLUME)));
}

void AudioSystem::halt(Voice& v) {
    if (v.channel >= 0 && m_channelVoice[static_cast<std::size_t>(v.channel)] == v.id) {
        Mix_HaltChannel(v.channel);
        m_channelVoice[static_cast<std::size_t>(v.channel)] = 0;
    }
    v.channel = -1;
}

void AudioSystem::Stop(VoiceId voice) {
    auto it = std::find_if(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == m_voices.end()) return;
    halt(*it);
    m_voices.erase(it);
}

void AudioSystem::SetPaused(VoiceId voice, bool paused) {
    Voice* v = find(voice);
    if (!v || v->paused == paused || finished(*v)) return;
    if (paused) {
        v->pausedAt = now();
        if (v->channel >= 0) Mix_Pause(v->channel);
    } else {
        v->start += now() - v->pausedAt;
        if (v->channel >= 0) Mix_Resume(v->channel);
    }
    v->paused = paused;
}

bool AudioSystem::IsActive(VoiceId voice) const {
    const Voice* v = find(voice);
    return v && !finished(*v);
}

bool AudioSystem::IsPaused(VoiceId voice) const {
    const Voice* v = find(voice);
    return v && v->paused && !finished(*v);
}

float AudioSystem::Position(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v || finished(*v)) return 0.f;
    double t = elapsed(*v);
    double length = v->clip->Length();
    if (v->loop && length > 0.0) t = std::fmod(t, length);
    return static_cast<float>(std::min(t, length));
}

void AudioSystem::SetOwnerVolume(std::uint64_t owner, float volume, bool muted) {
    for (auto& v : m_voices) {
        if (v.owner != owner) continue;
        v.volume = volume;
        v.muted = muted;
        applyVolume(v);
    }
}

void AudioSystem::StopOwner(std::uint64_t owner) {
    for (auto& v : m_voices)
        if (v.owner == owner) halt(v);
    std::erase_if(m_voices, [&](const Voice& v) { return v.owner == owner; });
}

void AudioSystem::StopAll() {
    for (auto& v : m_voices) halt(v);
    m_voices.clear();
}

std::size_t AudioSystem::ActiveVoiceCount() const {
    return static_cast<std::size_t>(std::count_if(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return !finished(v); }));
}

void AudioSystem::AfterLateUpdate() {
    std::erase_if(m_voices, [&](const Voice& v) { return finished(v); });
}

void AudioSystem::ForgetClip(const AudioClip* clip) {
    for (AudioSystem* s : liveSystems()) s->forget(clip);
}

void AudioSystem::forget(const AudioClip* clip) {
    for (auto& v : m_voices)
        if (v.clip == clip) halt(v);
    std::erase_if(m_voices, [&](const Voice& v) { return v.clip == clip; });
    auto it = m_chunks.find(clip);
    if (it == m_chunks.end()) return;
    if (it->second) Mix_FreeChunk(it->second);
    m_chunks.erase(it);
}

}  // namespace engine

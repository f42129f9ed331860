/*
 * Runs one voice per started sound, either on a mixer channel that feeds an SDL device or, when it
 * has no channel, on the runtime's clock, so that sounds start, pause and end for their callers
 * even when nothing is heard. Start records the play and tries to find a channel, and
 * AfterLateUpdate sweeps out ended voices. WAV clips are decoded once and cached by clip address,
 * while each Ogg voice gets its own stream. Voices hold plain clip pointers, so ForgetClip has to
 * run before a clip goes away.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdlLibrary.h"

namespace engine {

namespace {
std::vector<AudioSystem*>& liveSystems() {
    // Built on first use, so the list is ready whatever order static objects are initialised in.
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
    // The device stops calling the mixer before the mixer and the sounds go.
    if (m_deviceOpen) sdl().CloseAudioDevice(m_device);
    // SDL counts subsystem starts, so this is paired only with a start that succeeded.
    if (m_sdlAudio) sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::openDevice() {
    // One warning when there is no device; from then on the system is silent and never complains.
    if (!sdl().Load()) {
        Log::Warning("Audio device could not be opened ({0}); the game runs without sound.", sdl().Failure());
        return;
    }
    if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio device could not be opened ({0}); the game runs without sound.", sdl().GetError());
        return;
    }
    m_sdlAudio = true;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    // SDL calls this on its own audio thread. A stereo frame is two floats, 8 bytes, so a buffer
    // of 8192 bytes asks for 1024 frames.
    want.callback = [](void* mixer, Uint8* stream, int bytes) {
        static_cast<SoundMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
    };
    want.userdata = &m_mixer;
    SDL_AudioSpec have{};
    // Any rate the device likes; SDL converts format and channels to what we mix.
    m_device = sdl().OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_device == 0) {
        Log::Warning("Audio device could not be opened ({0}); the game runs without sound.", sdl().GetError());
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
        m_sdlAudio = false;
        return;
    }
    // The device may have picked a rate other than 48000; sounds and streams are made for this
    // one.
    m_deviceRate = have.freq;
    // 0 marks a free channel, which works because voice ids start at 1.
    m_channelVoice.assign(kMixerChannels, 0);
    m_deviceOpen = true;
    // SDL opens a device paused; it is let go last, once the rate and the channel table are set.
    sdl().PauseAudioDevice(m_device, 0);
}

AudioSystem* AudioSystem::Current() { return Runtime::GetSystem<AudioSystem>(); }

double AudioSystem::now() {
    Runtime* r = Runtime::CurrentOrNull();
    // Unscaled time keeps unheard voices at real speed when the game is slowed. With no runtime
    // the clock stands at zero.
    return r ? r->Clock().unscaledTime : 0.0;
}

AudioSystem::VoiceId AudioSystem::Start(const AudioClip& clip, std::uint64_t owner, float volume, float scale,
                                        bool muted, bool loop, bool oneShot, float pitch) {
    Voice v;
    // NaN would pass through clamp unchanged, as its comparisons are all false, so it is replaced
    // first.
    v.pitch = std::isnan(pitch) ? 1.f : std::clamp(pitch, SoundMixer::kMinRate, SoundMixer::kMaxRate);
    v.id = g_nextVoice++;
    v.clip = &clip;
    v.owner = owner;
    v.volume = volume;
    v.scale = scale;
    v.muted = muted;
    v.loop = loop;
    v.start = now();

    // Dropping the older half at once means the entries are shifted only once in many starts.
    if (m_playLog.size() >= kPlayLogLimit)
        m_playLog.erase(m_playLog.begin(), m_playLog.begin() + static_cast<std::ptrdiff_t>(kPlayLogLimit / 2));
    m_playLog.push_back({&clip, clip.Name().empty() ? clip.Source() : clip.Name(), volume * scale, muted, loop,
                         oneShot, v.pitch, owner, v.start});

    // Must come before the push, which copies the voice along with its channel and stream. A false
    // result is ignored because the voice then runs on the clock.
    if (m_deviceOpen) startOnDevice(v);
    m_voices.push_back(v);
    return v.id;
}

bool AudioSystem::startOnDevice(Voice& v) {
    const AudioClip& clip = *v.clip;
    int channel = -1;
    if (clip.IsVorbis()) {
        if (m_brokenStreams.count(&clip)) return false;
        auto bytes = clip.SharedEncodedBytes();
        // Empty: the clip has just said its file is gone; that is the one line this silence gets.
        if (bytes->empty()) {
            m_brokenStreams.insert(&clip);
            return false;
        }
        // The game thread only hands the bytes over: the device's thread opens and decodes them.
        v.stream = std::make_shared<SoundStream>(std::move(bytes), clip.Samples(), m_deviceRate, v.loop, v.pitch);
        channel = m_mixer.PlayStream(v.stream);
    } else if (auto sound = soundFor(clip)) {
        channel = m_mixer.Play(std::move(sound), v.loop, v.pitch);
    }
    // All channels busy: the voice still runs on the simulated clock, unheard.
    if (channel < 0 || channel >= static_cast<int>(m_channelVoice.size())) {
        // A channel outside the table could not be tracked or stopped later, so it is silenced at
        // once.
        if (channel >= 0) m_mixer.Halt(channel);
        v.stream.reset();
        return false;
    }
    v.channel = channel;
    m_channelVoice[static_cast<std::size_t>(channel)] = v.id;
    // Needs v.channel to be set, since applyVolume skips voices without one.
    applyVolume(v);
    return true;
}

namespace {

// Converts interleaved PCM of any SDL format, rate and channel count to stereo floats at `rate`.
std::shared_ptr<const SoundMixer::Samples> toDeviceFormat(const void* pcm, int bytes, SDL_AudioFormat format, int channels,
                                                          int frequency, int rate) {
    if (!pcm || bytes <= 0 || channels <= 0 || channels > 8 || frequency <= 0) return nullptr;
    SDL_AudioStream* stream = sdl().NewAudioStream(format, static_cast<Uint8>(channels), frequency, AUDIO_F32SYS, 2, rate);
    if (!stream) return nullptr;
    std::shared_ptr<SoundMixer::Samples> out;
    // The flush pushes out what the converter still holds back; without it the end of the sound
    // would be missing.
    if (sdl().AudioStreamPut(stream, pcm, bytes) == 0 && sdl().AudioStreamFlush(stream) == 0) {
        const int available = sdl().AudioStreamAvailable(stream);
        auto samples = std::make_shared<SoundMixer::Samples>(static_cast<std::size_t>(available) / sizeof(float));
        const int got = sdl().AudioStreamGet(stream, samples->data(), static_cast<int>(samples->size() * sizeof(float)));
        if (got > 0) {
            // Trims the buffer to what was delivered, so no silent padding is left at the end.
            samples->resize(static_cast<std::size_t>(got) / sizeof(float));
            out = std::move(samples);
        }
    }
    sdl().FreeAudioStream(stream);
    return out;
}

}  // namespace

// Failures are cached as null too, so a bad clip is neither decoded nor reported again until it is
// forgotten.
std::shared_ptr<const SoundMixer::Samples> AudioSystem::soundFor(const AudioClip& clip) {
    auto it = m_sounds.find(&clip);
    if (it != m_sounds.end()) return it->second;
    const auto& bytes = clip.EncodedBytes();
    std::shared_ptr<const SoundMixer::Samples> sound;
    // Empty: the clip has just said its file is gone, so no second line follows.
    if (bytes.empty()) {
        m_sounds.emplace(&clip, nullptr);
        return nullptr;
    }
    if (SDL_RWops* rw = sdl().RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
        SDL_AudioSpec wavFormat{};
        Uint8* pcm = nullptr;
        Uint32 length = 0;
        if (sdl().LoadWAV_RW(rw, 1, &wavFormat, &pcm, &length))
            sound = toDeviceFormat(pcm, static_cast<int>(length), wavFormat.format, wavFormat.channels, wavFormat.freq, m_deviceRate);
        sdl().FreeWAV(pcm);
    }
    // A clip that fails to decode is reported once and then stays silent.
    if (!sound) Log::Error("Audio clip {0} could not be decoded: {1}", clip.Source(), sdl().GetError());
    m_sounds.emplace(&clip, sound);
    return sound;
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

// While paused, time is frozen at pausedAt.
double AudioSystem::elapsed(const Voice& v) const { return (v.paused ? v.pausedAt : now()) - v.start; }

// On a channel, the voice has ended when the mixer stopped or the channel now carries another
// voice's id. On the clock, pitch shortens the run: a 3-second clip at pitch 1.5 ends after 2
// seconds, and a looping one goes on until stopped.
bool AudioSystem::finished(const Voice& v) const {
    if (v.channel >= 0) {
        auto ch = static_cast<std::size_t>(v.channel);
        return m_channelVoice[ch] != v.id || !m_mixer.Playing(v.channel);
    }
    return !v.loop && elapsed(v) * v.pitch >= static_cast<double>(v.clip->Length());
}

void AudioSystem::applyVolume(const Voice& v) {
    if (v.channel < 0) return;
    // Volume 0.8 with scale 1.5 makes 1.2 and is heard at 1.
    float heard = v.muted ? 0.f : std::clamp(v.volume * v.scale, 0.f, 1.f);
    m_mixer.SetVolume(v.channel, heard);
}

void AudioSystem::halt(Voice& v) {
    // A finished voice may linger until the next sweep while its channel is already reused; the id
    // check keeps it from cutting off the new sound.
    if (v.channel >= 0 && m_channelVoice[static_cast<std::size_t>(v.channel)] == v.id) {
        m_mixer.Halt(v.channel);
        m_channelVoice[static_cast<std::size_t>(v.channel)] = 0;
    }
    v.channel = -1;
    v.stream.reset();
}

void AudioSystem::Stop(VoiceId voice) {
    auto it = std::find_if(m_voices.begin(), m_voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == m_voices.end()) return;
    halt(*it);
    m_voices.erase(it);
}

void AudioSystem::SetPaused(VoiceId voice, bool paused) {
    Voice* v = find(voice);
    // Pausing twice must not move pausedAt, or the time already spent in the pause would count as
    // played.
    if (!v || v->paused == paused || finished(*v)) return;
    if (paused) {
        v->pausedAt = now();
        if (v->channel >= 0) m_mixer.SetPaused(v->channel, true);
    } else {
        // Shifts the start by the length of the pause: started at 10, paused at 12 and resumed at
        // 20, it becomes 18, and 2 seconds have still elapsed.
        v->start += now() - v->pausedAt;
        if (v->channel >= 0) m_mixer.SetPaused(v->channel, false);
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
    // Worked out from the clock even for a voice on a channel. A looping 2.5-second clip after 6
    // seconds at pitch 1 is at 1.0.
    double t = elapsed(*v) * v->pitch;
    double length = v->clip->Length();
    if (v->loop && length > 0.0) t = std::fmod(t, length);
    return static_cast<float>(std::min(t, length));
}

void AudioSystem::SetOwnerVolume(std::uint64_t owner, float volume, bool muted) {
    for (auto& v : m_voices) {
        if (v.owner != owner) continue;
        // The voice's own scale is left alone, so one-shots keep their loudness relative to the
        // source.
        v.volume = volume;
        v.muted = muted;
        applyVolume(v);
    }
}

void AudioSystem::StopOwner(std::uint64_t owner) {
    // Channels are halted before the voices are erased, because afterwards nothing would know
    // which channels to stop.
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
    for (auto& v : m_voices) {
        if (!v.stream || !v.stream->Failed()) continue;
        // One line per clip; its voice goes on silently on the simulated clock, as without a device.
        if (m_brokenStreams.insert(v.clip).second)
            Log::Error("Audio clip {0} could not be decoded: {1}", v.clip->Source(), v.stream->Problem());
        // Takes the voice off its channel before the sweep below, so finished judges it by the
        // clock instead of by the failed stream's channel.
        halt(v);
    }
    std::erase_if(m_voices, [&](const Voice& v) { return finished(v); });
}

void AudioSystem::ForgetClip(const AudioClip* clip) {
    // Any of the live systems may have played the clip, not just the current one.
    for (AudioSystem* s : liveSystems()) s->forget(clip);
}

void AudioSystem::forget(const AudioClip* clip) {
    for (auto& v : m_voices)
        if (v.clip == clip) halt(v);
    std::erase_if(m_voices, [&](const Voice& v) { return v.clip == clip; });
    // A new clip could be created at the same address and would otherwise inherit this one's sound
    // or its broken mark.
    m_sounds.erase(clip);
    m_brokenStreams.erase(clip);
}

}  // namespace engine

#include "engine/audio/SoundMixer.h"

#include <algorithm>

namespace engine {

SoundMixer::SoundMixer(int channels) : m_channels(static_cast<std::size_t>(std::max(channels, 0))) {}

int SoundMixer::Play(std::shared_ptr<const Samples> sound, bool loop) {
    if (!sound || sound->size() < 2) return -1;
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        Channel& c = m_channels[i];
        if (c.sound) continue;
        c = Channel{std::move(sound), 0, 1.f, loop, false};
        return static_cast<int>(i);
    }
    return -1;
}

void SoundMixer::Halt(int channel) {
    if (!valid(channel)) return;
    std::shared_ptr<const Samples> released;
    {
        std::lock_guard lock(m_mutex);
        released = std::move(m_channels[static_cast<std::size_t>(channel)].sound);
        m_channels[static_cast<std::size_t>(channel)] = Channel{};
    }
}

void SoundMixer::HaltAll() {
    std::vector<Channel> released(m_channels.size());
    std::lock_guard lock(m_mutex);
    // The sounds are freed after the lock is gone, never while the device waits for it.
    m_channels.swap(released);
}

void SoundMixer::SetVolume(int channel, float volume) {
    if (!valid(channel)) return;
    std::lock_guard lock(m_mutex);
    m_channels[static_cast<std::size_t>(channel)].volume = std::clamp(volume, 0.f, 1.f);
}

void SoundMixer::SetPaused(int channel, bool paused) {
    if (!valid(channel)) return;
    std::lock_guard lock(m_mutex);
    m_channels[static_cast<std::size_t>(channel)].paused = paused;
}

bool SoundMixer::Playing(int channel) const {
    if (!valid(channel)) return false;
    std::lock_guard lock(m_mutex);
    return m_channels[static_cast<std::size_t>(channel)].sound != nullptr;
}

void SoundMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const std::size_t total = static_cast<std::size_t>(frames) * 2;
    std::fill(out, out + total, 0.f);
    std::lock_guard lock(m_mutex);
    for (Channel& c : m_channels) {
        if (!c.sound || c.paused) continue;
        const Samples& s = *c.sound;
        const std::size_t length = s.size() / 2;
        std::size_t written = 0;
        while (written < static_cast<std::size_t>(frames)) {
            if (c.frame >= length) {
                if (!c.loop) break;
                c.frame = 0;
            }
            const std::size_t run = std::min(length - c.frame, static_cast<std::size_t>(frames) - written);
            const float* from = s.data() + c.frame * 2;
            float* to = out + written * 2;
            for (std::size_t i = 0; i < run * 2; ++i) to[i] += from[i] * c.volume;
            c.frame += run;
            written += run;
        }
        // A finished one-shot frees its channel here; its samples stay alive with the clip's cache.
        if (!c.loop && c.frame >= length) c = Channel{};
    }
    for (std::size_t i = 0; i < total; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace engine

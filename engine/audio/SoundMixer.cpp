#include "engine/audio/SoundMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundStream.h"

namespace engine {

SoundMixer::SoundMixer(int channels) : m_channels(static_cast<std::size_t>(std::max(channels, 0))) {
    m_reading.reserve(m_channels.size());
}

int SoundMixer::Play(std::shared_ptr<const Samples> sound, bool loop, float rate) {
    if (!sound || sound->size() < 2) return -1;
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        Channel& c = m_channels[i];
        if (c.sound) continue;
        // A NaN rate (bad input) plays as decoded.
        c = Channel{std::move(sound), nullptr, 0.0, std::isnan(rate) ? 1.f : std::clamp(rate, kMinRate, kMaxRate), 1.f, loop,
                    false};
        return static_cast<int>(i);
    }
    return -1;
}

int SoundMixer::PlayStream(std::shared_ptr<SoundStream> stream) {
    if (!stream) return -1;
    std::lock_guard lock(m_mutex);
    for (std::size_t i = 0; i < m_channels.size(); ++i) {
        Channel& c = m_channels[i];
        if (c.sound || c.stream) continue;
        c = Channel{};
        c.stream = std::move(stream);
        return static_cast<int>(i);
    }
    return -1;
}

void SoundMixer::Halt(int channel) {
    if (!valid(channel)) return;
    Channel released;
    {
        std::lock_guard lock(m_mutex);
        std::swap(released, m_channels[static_cast<std::size_t>(channel)]);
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
    const Channel& c = m_channels[static_cast<std::size_t>(channel)];
    return c.sound != nullptr || c.stream != nullptr;
}

void SoundMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const std::size_t total = static_cast<std::size_t>(frames) * 2;
    std::fill(out, out + total, 0.f);
    // Streams decode without the lock, so the game thread never waits for a decoder.
    {
        std::lock_guard lock(m_mutex);
        for (std::size_t i = 0; i < m_channels.size(); ++i)
            if (m_channels[i].stream && !m_channels[i].paused) m_reading.push_back({i, m_channels[i].stream, 0});
    }
    if (m_streamed.size() < total * m_reading.size()) m_streamed.resize(total * m_reading.size());
    for (std::size_t k = 0; k < m_reading.size(); ++k)
        m_reading[k].got = m_reading[k].stream->Read(m_streamed.data() + k * total, frames);
    std::unique_lock lock(m_mutex);
    for (std::size_t k = 0; k < m_reading.size(); ++k) {
        Channel& c = m_channels[m_reading[k].channel];
        // Halted or replaced while it decoded: what it gave is dropped.
        if (c.stream != m_reading[k].stream) continue;
        const float* from = m_streamed.data() + k * total;
        for (std::size_t i = 0; i < total; ++i) out[i] += from[i] * c.volume;
        if (m_reading[k].got < frames && c.stream->Ended()) c = Channel{};
    }
    for (Channel& c : m_channels) {
        if (!c.sound || c.paused) continue;
        const Samples& s = *c.sound;
        const std::size_t length = s.size() / 2;
        const double end = static_cast<double>(length);
        for (int written = 0; written < frames; ++written) {
            if (c.frame >= end) {
                if (!c.loop) break;
                c.frame = std::fmod(c.frame, end);
            }
            // Linear between this frame and the next (the first again for a loop, the last at the end).
            const auto at = static_cast<std::size_t>(c.frame);
            const std::size_t next = at + 1 < length ? at + 1 : (c.loop ? 0 : at);
            const float part = static_cast<float>(c.frame - static_cast<double>(at));
            float* to = out + static_cast<std::size_t>(written) * 2;
            for (std::size_t side = 0; side < 2; ++side)
                to[side] += (s[at * 2 + side] * (1.f - part) + s[next * 2 + side] * part) * c.volume;
            c.frame += c.rate;
        }
        // A finished one-shot frees its channel here; its samples stay alive with the clip's cache.
        if (!c.loop && c.frame >= end) c = Channel{};
    }
    for (std::size_t i = 0; i < total; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
    lock.unlock();
    // The last hold on a halted stream may be this one: it is freed here, outside the lock.
    m_reading.clear();
}

}  // namespace engine

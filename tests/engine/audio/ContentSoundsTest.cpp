#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/AudioClip.h"

using namespace engine;

namespace {

// 16-bit samples of a mono PCM WAV as the sound generator writes it (44-byte header), or of its
// Ogg Vorbis soundtrack decoded whole.
std::vector<int> pcm(const AudioClip& clip) {
    const auto& b = clip.EncodedBytes();
    std::vector<int> out;
    if (clip.IsVorbis()) {
        int channels = 0, rate = 0;
        short* decoded = nullptr;
        const int frames = stb_vorbis_decode_memory(b.data(), static_cast<int>(b.size()), &channels, &rate, &decoded);
        if (frames > 0 && channels == 1) out.assign(decoded, decoded + frames);
        std::free(decoded);
        return out;
    }
    if (b.size() < 44 || std::memcmp(b.data() + 36, "data", 4) != 0) return out;
    for (std::size_t i = 44; i + 1 < b.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(b[i] | (b[i + 1] << 8))));
    return out;
}

// The committed sounds are what the game plays: each must load, be audible and never clip.
TEST(ContentSounds, EverySoundIsMonoAudibleAndUnclipped) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
        const char* extension = ".wav";
    };
    // The soundtrack runs over a minute, so a level does not hear it repeat; it ships compressed.
    const Case cases[] = {{"soundtrack", 60.f, 90.f, ".ogg"}, {"click", 0.02f, 0.3f}, {"pop", 0.05f, 0.5f},
                          {"sit", 0.1f, 1.f},         {"honk", 0.2f, 1.5f},      {"explosion", 0.5f, 3.f},
                          {"carplacing", 0.1f, 1.f},  {"coin", 0.1f, 1.f},       {"win", 0.5f, 3.f},
                          {"fail", 0.5f, 3.f},        {"whoosh", 0.2f, 1.5f},    {"drop", 0.1f, 0.5f},
                          {"wrong", 0.2f, 0.8f},      {"boxclose", 0.2f, 0.8f},  {"truck", 0.5f, 2.f},
                          {"match", 0.3f, 1.f}};
    int soundtrackPeak = 0, quietestEffectPeak = 32768;
    for (const Case& c : cases) {
        auto clip = AudioClip::Load(std::string(TT_CONTENT_DIR) + "/sounds/" + c.name + c.extension);
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->Frequency(), 22050) << c.name;
        EXPECT_EQ(clip->Channels(), 1) << c.name;
        EXPECT_GE(clip->Length(), c.minSeconds) << c.name;
        EXPECT_LE(clip->Length(), c.maxSeconds) << c.name;
        auto s = pcm(*clip);
        // The whole decode is as long as the file says (for the soundtrack: its last page).
        ASSERT_EQ(static_cast<std::int64_t>(s.size()), clip->Samples()) << c.name;
        int peak = 0;
        double energy = 0.0;
        for (int v : s) {
            peak = std::max(peak, std::abs(v));
            energy += static_cast<double>(v) * v;
        }
        double rms = std::sqrt(energy / static_cast<double>(s.size())) / 32768.0;
        EXPECT_LT(peak, 32000) << c.name << " clips";
        EXPECT_GT(peak, 8000) << c.name << " is too quiet";
        EXPECT_GT(rms, 0.02) << c.name << " is nearly silent";
        if (std::strcmp(c.name, "soundtrack") == 0) soundtrackPeak = peak;
        else quietestEffectPeak = std::min(quietestEffectPeak, peak);
    }
    // Effects are mixed above the music: the loudest bar of the soundtrack stays under every effect.
    EXPECT_LT(soundtrackPeak * 3 / 2, quietestEffectPeak);
}

TEST(ContentSounds, SoundtrackLoopsWithoutAJump) {
    auto clip = AudioClip::Load(std::string(TT_CONTENT_DIR) + "/sounds/soundtrack.ogg");
    ASSERT_TRUE(clip);
    auto s = pcm(*clip);
    ASSERT_GT(s.size(), 1000u);
    // One pass is exactly 32 bars at 100 beats a minute: no encoder padding keeps the beat from
    // landing on time after the seam.
    EXPECT_EQ(static_cast<std::int64_t>(s.size()), std::int64_t{32} * 4 * 60 * 22050 / 100);
    // The step from the last sample back to the first is no larger than ordinary steps inside.
    std::vector<int> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100), steps.end());
    int p99 = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(s.front() - s.back()), p99);
}

}  // namespace

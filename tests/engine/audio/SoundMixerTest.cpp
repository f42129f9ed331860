#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/SoundMixer.h"

using engine::SoundMixer;

namespace {

// A stereo sound of `frames` frames whose left and right samples are both `value`.
std::shared_ptr<const SoundMixer::Samples> flat(std::size_t frames, float value) {
    return std::make_shared<SoundMixer::Samples>(frames * 2, value);
}

std::vector<float> mix(SoundMixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.f);
    mixer.Mix(out.data(), frames);
    return out;
}

}  // namespace

TEST(SoundMixer, SumsChannelsAtTheirVolumesAndClipsTheSum) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, float>> sounds;  // value, volume
        float expected;
    } cases[] = {
        {"silence", {}, 0.f},
        {"one sound", {{0.25f, 1.f}}, 0.25f},
        {"two sounds add", {{0.25f, 1.f}, {0.5f, 1.f}}, 0.75f},
        {"volume scales", {{0.5f, 0.5f}, {-0.1f, 1.f}}, 0.15f},
        {"loud sum is clipped", {{0.8f, 1.f}, {0.7f, 1.f}}, 1.f},
        {"negative sum is clipped", {{-0.8f, 1.f}, {-0.7f, 1.f}}, -1.f},
        {"volume above one is one", {{0.5f, 3.f}}, 0.5f},
    };
    for (const Case& c : cases) {
        SoundMixer mixer(4);
        for (auto [value, volume] : c.sounds) {
            int channel = mixer.Play(flat(64, value), false);
            ASSERT_GE(channel, 0) << c.what;
            mixer.SetVolume(channel, volume);
        }
        for (float sample : mix(mixer, 16)) EXPECT_FLOAT_EQ(sample, c.expected) << c.what;
    }
}

TEST(SoundMixer, AOneShotEndsAndFreesItsChannelALoopWrapsAround) {
    SoundMixer mixer(2);
    auto ramp = std::make_shared<SoundMixer::Samples>(SoundMixer::Samples{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f});
    int once = mixer.Play(ramp, false);
    std::vector<float> out = mix(mixer, 5);
    EXPECT_EQ(out, (std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.f, 0.f, 0.f, 0.f}));
    EXPECT_FALSE(mixer.Playing(once));

    int looped = mixer.Play(ramp, true);
    out = mix(mixer, 7);
    EXPECT_EQ(out, (std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.1f, 0.1f}));
    EXPECT_TRUE(mixer.Playing(looped));
    // It carries on from where the last buffer stopped.
    EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.2f);
}

TEST(SoundMixer, PausedChannelsHoldTheirPlaceAndHaltedOnesGoSilent) {
    SoundMixer mixer(2);
    auto ramp = std::make_shared<SoundMixer::Samples>(SoundMixer::Samples{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f});
    int channel = mixer.Play(ramp, false);
    EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.1f);
    mixer.SetPaused(channel, true);
    EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.f);
    EXPECT_TRUE(mixer.Playing(channel)) << "a paused channel still plays";
    mixer.SetPaused(channel, false);
    EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.2f);
    mixer.Halt(channel);
    EXPECT_FALSE(mixer.Playing(channel));
    EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.f);
}

TEST(SoundMixer, BusyOrBadRequestsAreRefusedWithoutHarm) {
    SoundMixer mixer(2);
    EXPECT_EQ(mixer.Play(nullptr, false), -1);
    EXPECT_EQ(mixer.Play(std::make_shared<SoundMixer::Samples>(), false), -1);
    EXPECT_EQ(mixer.Play(flat(8, 0.1f), false), 0);
    EXPECT_EQ(mixer.Play(flat(8, 0.1f), true), 1);
    EXPECT_EQ(mixer.Play(flat(8, 0.1f), false), -1) << "every channel is busy";
    for (int bad : {-1, 2, 1000}) {
        mixer.Halt(bad);
        mixer.SetVolume(bad, 0.5f);
        mixer.SetPaused(bad, true);
        EXPECT_FALSE(mixer.Playing(bad));
    }
    mixer.HaltAll();
    EXPECT_FALSE(mixer.Playing(0));
    EXPECT_FALSE(mixer.Playing(1));
    EXPECT_EQ(mixer.Play(flat(8, 0.1f), false), 0) << "halting frees the channels";
    mixer.Mix(nullptr, 0);
}

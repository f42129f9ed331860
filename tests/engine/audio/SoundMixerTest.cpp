/*
 * Exercises SoundMixer through its public calls: sounds or streams are started on channels, a few
 * frames are mixed into a plain buffer, and the stereo output is compared with hand-computed
 * samples. Short constant or ramp sounds make each expected number easy to derive, because a
 * ramp's value tells which source frame was heard. Mixing advances the channels, so the order of
 * the mix calls within a test matters: each call picks up where the previous one left off. The
 * stream test uses the shipped soundtrack and a second, identical stream as its reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundMixer.h"
#include "engine/audio/SoundStream.h"
#include "tests/engine/audio/ShippedSoundtrack.h"

using engine::SoundMixer;
using engine::SoundStream;

namespace {

// A stereo sound of `frames` frames whose left and right samples are both `value`.
std::shared_ptr<const SoundMixer::Samples> flat(std::size_t frames, float value) {
    // Samples are interleaved left and right, so a sound of 64 frames holds 128 floats.
    return std::make_shared<SoundMixer::Samples>(frames * 2, value);
}

// Mixes the next `frames` frames and returns them interleaved, moving the mixer's playing channels
// forward as a side effect.
std::vector<float> mix(SoundMixer& mixer, int frames) {
    // Filled with 99, far outside the output range, so a sample that Mix leaves unwritten or
    // merely adds to fails the comparison. This is also what proves that a mixer with nothing to
    // play writes zeros.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.f);
    mixer.Mix(out.data(), frames);
    return out;
}

}  // namespace

// Each case starts its sounds on separate channels of one mixer and expects a constant output. For
// "volume scales" that is 0.5 * 0.5 + -0.1 * 1 = 0.15. In "volume above one is one" the result
// must be 0.5: clipping only the sum would turn 0.5 * 3 into 1, so the volume itself has to be
// limited.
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
        // Four channels are more than the two sounds a case needs, and a fresh mixer keeps one
        // case from being heard in the next.
        SoundMixer mixer(4);
        for (auto [value, volume] : c.sounds) {
            int channel = mixer.Play(flat(64, value), false);
            ASSERT_GE(channel, 0) << c.what;
            mixer.SetVolume(channel, volume);
        }
        // Only 16 of the 64 frames are mixed, so no sound ends within the buffer and both sides of
        // every frame must hold the expected value.
        for (float sample : mix(mixer, 16)) EXPECT_FLOAT_EQ(sample, c.expected) << c.what;
    }
}

TEST(SoundMixer, AOneShotEndsAndFreesItsChannelALoopWrapsAround) {
    SoundMixer mixer(2);
    auto ramp = std::make_shared<SoundMixer::Samples>(SoundMixer::Samples{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f});
    int once = mixer.Play(ramp, false);
    std::vector<float> out = mix(mixer, 5);
    // The ramp has three frames and five are asked for, so the last two must be filled with
    // silence rather than left at the 99 of the buffer.
    EXPECT_EQ(out, (std::vector<float>{0.1f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f, 0.f, 0.f, 0.f, 0.f}));
    EXPECT_FALSE(mixer.Playing(once));

    int looped = mixer.Play(ramp, true);
    out = mix(mixer, 7);
    // Seven frames are two full passes of three plus the first frame of a third, which leaves the
    // loop standing at its second frame, 0.2.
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
    // One frame has been heard, so the place to hold is the second one. The mix while paused must
    // be silent and must not advance, which is why 0.2 comes after resuming and not 0.3.
    mixer.SetPaused(channel, true);
    EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.f);
    EXPECT_TRUE(mixer.Playing(channel)) << "a paused channel still plays";
    mixer.SetPaused(channel, false);
    EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.2f);
    // Halted with the third frame still to come, so the silence that follows is due to the halt
    // and not to the sound having ended.
    mixer.Halt(channel);
    EXPECT_FALSE(mixer.Playing(channel));
    EXPECT_FLOAT_EQ(mix(mixer, 1)[0], 0.f);
}

TEST(SoundMixer, BusyOrBadRequestsAreRefusedWithoutHarm) {
    SoundMixer mixer(2);
    EXPECT_EQ(mixer.Play(nullptr, false), -1);
    // A sound with no frames is refused like a null one, and neither may take a channel: the next
    // Play still gets channel 0.
    EXPECT_EQ(mixer.Play(std::make_shared<SoundMixer::Samples>(), false), -1);
    EXPECT_EQ(mixer.Play(flat(8, 0.1f), false), 0);
    EXPECT_EQ(mixer.Play(flat(8, 0.1f), true), 1);
    EXPECT_EQ(mixer.Play(flat(8, 0.1f), false), -1) << "every channel is busy";
    // With two channels the valid numbers are 0 and 1, so 2 is the first one past the end. -1
    // matters most, since Play returns it on refusal and a caller may pass it straight on.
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
    // Zero frames need no buffer, so a null pointer must be accepted here.
    mixer.Mix(nullptr, 0);
}

namespace {

// A mono ramp 0, 0.05, 0.1, ... as stereo frames.
std::shared_ptr<const SoundMixer::Samples> ramp(std::size_t frames) {
    auto s = std::make_shared<SoundMixer::Samples>();
    // Inserts the value twice, once for the left and once for the right side.
    for (std::size_t i = 0; i < frames; ++i) s->insert(s->end(), 2, 0.05f * static_cast<float>(i));
    return s;
}

}  // namespace

// At rate r, output frame i is read at source position i * r, blending the two neighbouring
// frames. At 2.3 the sixth frame falls at 11.5, halfway between the last frame (0.55) and, through
// the loop, the first (0), giving 0.275. A rate of 50 is held to 4: positions 0, 4 and 8 give 0,
// 0.2 and 0.4, and position 12 is past the end.
TEST(SoundMixer, TheRateSpeedsUpOrSlowsDownBetweenSamplesAndEndsTheSoundSooner) {
    struct Case {
        const char* what;
        float rate;
        bool loop;
        std::vector<float> left;  // the left channel of 6 mixed frames of a 12-frame ramp
        bool playing;             // after those frames
    } cases[] = {
        {"as decoded", 1.f, false, {0.f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f}, true},
        {"twice as fast skips every other frame and ends in half the time", 2.f, false, {0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, false},
        {"half as fast interpolates", 0.5f, false, {0.f, 0.025f, 0.05f, 0.075f, 0.1f, 0.125f}, true},
        {"a loop interpolates from its end into its start", 2.3f, true, {0.f, 0.115f, 0.23f, 0.345f, 0.46f, 0.275f}, true},
        {"too fast is the highest rate", 50.f, false, {0.f, 0.2f, 0.4f, 0.f, 0.f, 0.f}, false},
        {"not a number plays as decoded", std::nanf(""), false, {0.f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f}, true},
    };
    for (const Case& c : cases) {
        SoundMixer mixer(1);
        int channel = mixer.Play(ramp(12), c.loop, c.rate);
        ASSERT_EQ(channel, 0) << c.what;
        std::vector<float> out = mix(mixer, 6);
        for (std::size_t i = 0; i < c.left.size(); ++i) {
            EXPECT_NEAR(out[i * 2], c.left[i], 1e-5f) << c.what << " frame " << i;
            EXPECT_FLOAT_EQ(out[i * 2 + 1], out[i * 2]) << c.what << " right matches left";
        }
        EXPECT_EQ(mixer.Playing(channel), c.playing) << c.what;
    }
}

TEST(SoundMixer, ARaisedToneKeepsItsShapeAtAHigherFrequency) {
    // A sine of period 32 frames played a fifth up (rate 1.5) has a period of 32 / 1.5 frames.
    auto sine = std::make_shared<SoundMixer::Samples>();
    // 3072 source frames are used up by 2048 output frames at rate 1.5, so 4096 keep the tone from
    // ending early.
    for (int i = 0; i < 4096; ++i) sine->insert(sine->end(), 2, 0.5f * std::sin(6.2831853f * static_cast<float>(i) / 32.f));
    SoundMixer mixer(1);
    mixer.Play(sine, false, 1.5f);
    std::vector<float> out = mix(mixer, 2048);
    int rises = 0;
    // Counts the steps from negative to non-negative, one per period. 2048 * 1.5 / 32 expects 96,
    // and the tolerance of one allows for a period cut off at either edge.
    for (std::size_t i = 1; i < 2048; ++i) rises += out[(i - 1) * 2] < 0.f && out[i * 2] >= 0.f;
    EXPECT_NEAR(rises, 2048.0 * 1.5 / 32.0, 1.0);
    float peak = 0.f;
    for (float v : out) peak = std::max(peak, std::abs(v));
    EXPECT_NEAR(peak, 0.5f, 0.01f) << "interpolation keeps the loudness";
}


// A streamed channel is mixed like a decoded one: at its volume, holding its place while paused,
// silent once halted; a damaged stream holds its channel silently; a one-shot frees it at its end.
TEST(SoundMixer, AStreamMixesAtItsVolumePausesHaltsAndEndsLikeASound) {
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(ShippedSoundtrack());
    // ShippedSoundtrack returns an empty vector when the file cannot be opened, so this stops the
    // test before that shows up as confusing stream failures.
    ASSERT_GT(bytes->size(), 10000u);
    constexpr std::int64_t kFrames = 1693440;  // the soundtrack's samples (its 32 bars)
    // The same stream read straight is what the mixer must give, scaled by the channel's volume.
    SoundStream twin(bytes, kFrames, 22050, true);
    std::vector<float> expected(4000 * 2);
    twin.Read(expected.data(), 4000);

    SoundMixer mixer(2);
    const int channel = mixer.PlayStream(std::make_shared<SoundStream>(bytes, kFrames, 22050, true));
    ASSERT_EQ(channel, 0);
    mixer.SetVolume(channel, 0.5f);
    // 1000 frames before the pause and 3000 after it make up the 4000 read from the twin. The 500
    // mixed while paused are left out of `out`, so any frame the pause consumed would shift the
    // rest.
    std::vector<float> out = mix(mixer, 1000);
    auto silent = [](const std::vector<float>& v) { return std::all_of(v.begin(), v.end(), [](float x) { return x == 0.f; }); };
    mixer.SetPaused(channel, true);
    EXPECT_TRUE(silent(mix(mixer, 500)));
    mixer.SetPaused(channel, false);
    std::vector<float> more = mix(mixer, 3000);
    out.insert(out.end(), more.begin(), more.end());
    float worst = 0.f;
    for (std::size_t i = 0; i < out.size(); ++i) worst = std::max(worst, std::abs(out[i] - 0.5f * expected[i]));
    EXPECT_LT(worst, 1e-6f) << "the pause lost or repeated frames";
    mixer.Halt(channel);
    EXPECT_FALSE(mixer.Playing(channel));
    EXPECT_TRUE(silent(mix(mixer, 100)));

    // Ten bytes of 7 cannot be an Ogg stream. The failure is checked after mixing, and the channel
    // stays taken until Halt is called.
    auto broken = std::make_shared<SoundStream>(std::make_shared<const std::vector<std::uint8_t>>(10, std::uint8_t{7}), kFrames, 22050, true);
    const int held = mixer.PlayStream(broken);
    out = mix(mixer, 256);
    EXPECT_TRUE(broken->Failed());
    EXPECT_TRUE(mixer.Playing(held)) << "the game thread reports it and halts it";
    EXPECT_TRUE(silent(out));
    mixer.Halt(held);

    // Four times as fast and once: over in a quarter of its length, then the channel is free.
    auto once = std::make_shared<SoundStream>(bytes, kFrames, 22050, false, 4.f);
    const int oneShot = mixer.PlayStream(once);
    // At four times the speed 1693440 frames last 423360, about 414 calls of 1024. The limit of
    // 500 leaves some room but ends the loop if the stream never finishes.
    for (int i = 0; i < 500 && mixer.Playing(oneShot); ++i) mix(mixer, 1024);
    EXPECT_FALSE(mixer.Playing(oneShot));
    EXPECT_TRUE(once->Ended());
    EXPECT_EQ(mixer.PlayStream(nullptr), -1);
}

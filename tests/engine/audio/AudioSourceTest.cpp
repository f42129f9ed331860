/*
 * Checks how AudioSource and AudioSystem start, pause, stop and mix sounds. Most tests run without
 * a device: voices advance with the simulated frames of 1/60 s, so clip lengths translate into
 * exact frame counts, and the play log records what was asked for. The device tests select an SDL
 * driver through the environment before the system is created, then check that playback state
 * stays the same with a missing device, a dummy one, a damaged stream or a deleted file. Captured
 * log lines show that each problem is told once.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/engine/audio/ShippedSoundtrack.h"

using namespace engine;

namespace {

// A sine at 0.06 radians per sample, about 210 Hz at the default rate. The peak of 8000 is far
// below the 16-bit limit, and tone(0.5f) gives 11025 samples.
std::vector<std::int16_t> tone(float seconds, int frequency = 22050) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * static_cast<float>(frequency)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.06));
    return s;
}

// Sets SDL_AUDIODRIVER for one test and puts the previous value back.
class ScopedAudioDriver {
public:
    // Must be constructed before the AudioSystem that should use the driver, and outlive it.
    explicit ScopedAudioDriver(const char* driver) {
        // Copied into a string before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) m_old = old, m_had = true;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        if (m_had) setenv("SDL_AUDIODRIVER", m_old.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string m_old;
    // Tells a variable that was set to nothing from one that was not set: the first is put back,
    // the second is removed.
    bool m_had = false;
};

// Runs the system without a device, so time passes only through RunFrames and the results don't
// depend on the machine's sound setup.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetPrinting(false);
        audio = runtime.AddSystem<AudioSystem>(false);
        half = AudioClip::FromSamples("sounds/half.wav", tone(0.5f), 22050);
        blip = AudioClip::FromSamples("sounds/blip.wav", tone(0.1f), 22050);
        // A failed assertion here keeps the test body from running with null clips.
        ASSERT_TRUE(half && blip);
    }
    void TearDown() override { Log::SetPrinting(true); }

    // The component is added before it has a clip, so coming alive on an active node starts
    // nothing. The tests count log entries on that basis.
    AudioSource* makeSource(AudioClip* clip, bool loop = false) {
        Node* node = runtime.GetScene().CreateNode("Source");
        auto* source = node->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(loop);
        return source;
    }

    Runtime runtime;
    AudioSystem* audio = nullptr;
    // Declared after the runtime and therefore destroyed before it, while the audio system still
    // exists to drop voices that use them.
    std::unique_ptr<AudioClip> half, blip;
};

TEST_F(AudioSourceTest, ClipFromSamplesKnowsItsLength) {
    EXPECT_NEAR(half->Length(), 0.5f, 1e-4f);
    EXPECT_EQ(half->Frequency(), 22050);
    EXPECT_EQ(half->Channels(), 1);
    EXPECT_EQ(half->Samples(), 11025);
    EXPECT_EQ(half->Name(), "");  // not loaded through the asset database
    EXPECT_EQ(half->Source(), "sounds/half.wav");
}

TEST_F(AudioSourceTest, PlayingFollowsTheSimulatedClockOfTheClipLength) {
    // Frame 30 would fall exactly on the end, where rounding decides, so the cases keep one frame
    // away. 200 frames are more than six rounds of the loop.
    struct Case {
        bool loop;
        int frames;
        bool playing;
    };
    // 0.5 s clip at 1/60 s per frame: 29 frames is before the end, 31 past it.
    const Case cases[] = {{false, 0, true}, {false, 29, true}, {false, 31, false}, {false, 120, false},
                          {true, 31, true}, {true, 200, true}};
    for (const Case& c : cases) {
        AudioSource* source = makeSource(half.get(), c.loop);
        source->Play();
        runtime.RunFrames(c.frames);
        EXPECT_EQ(source->IsPlaying(), c.playing) << "loop " << c.loop << " after " << c.frames << " frames";
        // Ends the voice of a looping case too, so it doesn't run on through the next cases.
        source->Stop();
        EXPECT_FALSE(source->IsPlaying());
    }
}

TEST_F(AudioSourceTest, PauseFreezesThePositionAndUnPauseResumes) {
    AudioSource* source = makeSource(half.get());
    source->Play();
    runtime.RunFrames(12);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    runtime.RunFrames(120);  // far past the clip's end while paused
    // Still the 0.2 s heard before the pause: the 120 frames in between don't count.
    EXPECT_NEAR(source->Time(), 12.f / 60.f, 1e-3f);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    runtime.RunFrames(16);  // 28 frames heard in total
    EXPECT_TRUE(source->IsPlaying());
    // 12 + 16 + 3 = 31 frames heard, one past the 30 of the clip.
    runtime.RunFrames(3);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioSource* source = makeSource(half.get());
    source->Play();
    runtime.RunFrames(20);
    source->Play();
    runtime.RunFrames(20);
    EXPECT_TRUE(source->IsPlaying());
    // Without the restart, 40 frames would have passed the end of the clip. The position counts
    // from the second Play.
    EXPECT_NEAR(source->Time(), 20.f / 60.f, 1e-3f);
    // The second Play replaced the first voice instead of adding one.
    EXPECT_EQ(audio->ActiveVoiceCount(), 1u);
}

TEST_F(AudioSourceTest, OneShotRecordsTheVolumeScaleOnTopOfTheSourceVolume) {
    AudioSource* source = makeSource(nullptr);
    source->SetVolume(0.8f);
    source->PlayOneShot(blip.get(), 0.5f);
    ASSERT_EQ(audio->PlayLog().size(), 1u);
    const AudioPlayRecord& r = audio->PlayLog().back();
    EXPECT_EQ(r.clip, blip.get());
    // 0.8 of the source times 0.5 of the call.
    EXPECT_FLOAT_EQ(r.volume, 0.4f);
    EXPECT_TRUE(r.oneShot);
    EXPECT_FALSE(r.loop);
    EXPECT_FALSE(r.muted);
    EXPECT_EQ(r.sourceId, source->InstanceId());
    // A one-shot is not the source's main sound.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio->ActiveVoiceCount(), 1u);
    // The clip lasts 6 frames, so after 7 the voice has been removed without a call to Stop.
    runtime.RunFrames(7);  // 0.1 s clip
    EXPECT_EQ(audio->ActiveVoiceCount(), 0u);
}

TEST_F(AudioSourceTest, APitchedOneShotIsRecordedAndLastsItsClipOverThePitch) {
    // The clip is 30 frames long at pitch 1, and 30 / pitch otherwise: pitch 2 ends at frame 15,
    // so 14 is the last one heard. Pitches of 100 and 0 are recorded as the limits and last
    // accordingly; new values of kMaxRate or kMinRate need new frame counts here.
    struct Case {
        float pitch;
        float recorded;
        int lastFrame;  // the last whole frame at 1/60 s the 0.5 s clip is still heard
    } cases[] = {{1.f, 1.f, 29}, {2.f, 2.f, 14}, {0.5f, 0.5f, 59}, {100.f, SoundMixer::kMaxRate, 7}, {0.f, SoundMixer::kMinRate, 119}};
    for (const Case& c : cases) {
        AudioSource* source = makeSource(nullptr);
        source->PlayOneShot(half.get(), 1.f, c.pitch);
        EXPECT_FLOAT_EQ(audio->PlayLog().back().pitch, c.recorded) << "pitch " << c.pitch;
        runtime.RunFrames(c.lastFrame);
        EXPECT_EQ(audio->ActiveVoiceCount(), 1u) << "pitch " << c.pitch << " still heard";
        // Two frames step over the end, which lies at or just after the next frame.
        runtime.RunFrames(2);
        EXPECT_EQ(audio->ActiveVoiceCount(), 0u) << "pitch " << c.pitch << " over";
    }
}

TEST_F(AudioSourceTest, MusicLoopsWhileEffectsMixOnTop) {
    AudioSource* music = makeSource(half.get(), true);
    AudioSource* effects = makeSource(nullptr);
    music->Play();
    effects->PlayOneShot(blip.get());
    effects->PlayOneShot(blip.get(), 0.25f);
    // One-shots from the same source add up instead of replacing each other.
    EXPECT_EQ(audio->ActiveVoiceCount(), 3u);
    ASSERT_EQ(audio->PlayLog().size(), 3u);
    EXPECT_TRUE(audio->PlayLog()[0].loop);
    EXPECT_FALSE(audio->PlayLog()[0].oneShot);
    EXPECT_FALSE(audio->PlayLog()[1].loop);
    // 1.5 s is three rounds of the music, while the 0.1 s effects are long over.
    runtime.RunFrames(90);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(audio->ActiveVoiceCount(), 1u);
}

TEST_F(AudioSourceTest, MutedSourceKeepsPlayingSilentlyAndVolumeIsClamped) {
    AudioSource* music = makeSource(half.get(), true);
    music->SetMute(true);
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
    // A muted play is logged and keeps its voice, so unmuting later needs no new Play.
    EXPECT_TRUE(audio->PlayLog().back().muted);
    music->SetMute(false);
    EXPECT_TRUE(music->IsPlaying());
    music->SetVolume(3.f);
    // Volumes are held between 0 and 1: 3 becomes 1 and -1 becomes 0.
    EXPECT_FLOAT_EQ(music->Volume(), 1.f);
    music->SetVolume(-1.f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEnableAndDisablingStopsEverything) {
    Node* node = runtime.GetScene().CreateNode("Music");
    // Inactive while the component is added, so the clip and the loop are in place before it is
    // first enabled.
    node->SetActive(false);
    auto* source = node->AddComponent<AudioSource>();
    source->SetClip(half.get());
    source->SetLoop(true);
    EXPECT_TRUE(audio->PlayLog().empty());
    // Play-on-awake was not set here, so this also checks that it is on by default.
    node->SetActive(true);
    ASSERT_EQ(audio->PlayLog().size(), 1u);
    EXPECT_TRUE(source->IsPlaying());
    source->PlayOneShot(blip.get());
    node->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // Disabling ends the one-shot as well as the main sound.
    EXPECT_EQ(audio->ActiveVoiceCount(), 0u);

    source->SetPlayOnAwake(false);
    node->SetActive(true);
    // Still the two entries from before, the loop and the one-shot: enabling it again added none.
    EXPECT_EQ(audio->PlayLog().size(), 2u);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, StopEndsOneShotsTooAndNullOneShotWarnsOnce) {
    AudioSource* source = makeSource(half.get());
    source->Play();
    source->PlayOneShot(blip.get());
    source->Stop();
    EXPECT_EQ(audio->ActiveVoiceCount(), 0u);

    Log::Capture capture;
    source->PlayOneShot(nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    // The null one-shot is not logged; the two entries are from the calls above.
    EXPECT_EQ(audio->PlayLog().size(), 2u);
}

TEST_F(AudioSourceTest, ClipDestroyedUnderAPlayingSourceLeavesNoVoice) {
    AudioSource* source = makeSource(blip.get(), true);
    source->Play();
    blip.reset();  // the source still points at it; the system forgets the voice
    EXPECT_EQ(audio->ActiveVoiceCount(), 0u);
    // Must not follow the source's stale clip pointer; with its voice gone, the source counts as
    // stopped.
    EXPECT_FALSE(source->IsPlaying());
}

TEST(AudioSystemDevice, MissingDeviceWarnsOnceAndEverythingElseIsQuiet) {
    // SDL has no driver of this name, so opening the device fails on every machine.
    ScopedAudioDriver driver("tt_no_such_audio_driver");
    Log::SetPrinting(false);
    Log::Capture capture;
    {
        // The runtime lives in an inner block so that its shutdown is captured as well.
        Runtime runtime;
        auto* audio = runtime.AddSystem<AudioSystem>(true);
        EXPECT_FALSE(audio->DeviceOpen());
        auto clip = AudioClip::FromSamples("sounds/tone.wav", tone(0.25f), 22050);
        Node* node = runtime.GetScene().CreateNode("Sound Source");
        auto* source = node->AddComponent<AudioSource>();
        source->SetClip(clip.get());
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        source->PlayOneShot(clip.get(), 0.5f);
        source->SetMute(true);
        source->Pause();
        source->UnPause();
        runtime.RunFrames(30);
        // 30 frames are 0.5 s, twice the clip. Playing ends on the simulated clock even though
        // nothing is heard.
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_EQ(audio->PlayLog().size(), 2u);
        source->Play();
        // The source is destroyed while its sound plays, which must not log anything either.
        runtime.ClearScene();
    }
    Log::SetPrinting(true);
    // One warning for the whole session, from opening the device, and none for the calls that
    // followed.
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    ASSERT_FALSE(capture.Lines().empty());
    EXPECT_NE(capture.Lines().front().text.find("Audio device could not be opened"), std::string::npos);
}

TEST(AudioSystemDevice, DummyDeviceMixesRealChannels) {
    // SDL's dummy driver opens without sound hardware and discards what is mixed.
    ScopedAudioDriver driver("dummy");
    Log::Capture capture;
    Runtime runtime;
    auto* audio = runtime.AddSystem<AudioSystem>(true);
    ASSERT_TRUE(audio->DeviceOpen());
    // Two seconds each, and no frames are run, so neither sound ends by itself before the checks.
    auto music = AudioClip::FromSamples("sounds/music.wav", tone(2.f), 22050);
    auto pop = AudioClip::FromSamples("sounds/pop.wav", tone(2.f), 22050);
    Node* node = runtime.GetScene().CreateNode("Music Source");
    auto* source = node->AddComponent<AudioSource>();
    source->SetClip(music.get());
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(pop.get(), 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(audio->ActiveVoiceCount(), 2u);
    source->Pause();
    EXPECT_TRUE(source->IsPaused());
    // Stops the paused main sound and the one-shot together.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(audio->ActiveVoiceCount(), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}


// Runs frames, with the device's thread given real time, until `done` or a few seconds pass.
template <class Done>
void runUntil(Runtime& runtime, Done done) {
    // At most 400 turns of 10 ms, about 4 s of real time, while the simulated clock moves 1/60 s a
    // turn. `done` is asked before each frame, so nothing runs once it holds.
    for (int i = 0; i < 400 && !done(); ++i) {
        runtime.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The device's thread decodes the streams: a damaged one is one error line and silence, and its
// voice goes on (a loop keeps its place on the simulated clock), next to the soundtrack.
TEST(AudioSystemDevice, ADamagedStreamIsOneErrorLineAndSilenceWhileTheSoundtrackPlaysOn) {
    ScopedAudioDriver driver("dummy");
    Log::SetPrinting(false);
    Log::Capture capture;
    Runtime runtime;
    auto* audio = runtime.AddSystem<AudioSystem>(true);
    ASSERT_TRUE(audio->DeviceOpen());
    auto bytes = ShippedSoundtrack();
    ASSERT_GT(bytes.size(), 10000u);
    // Made before the bit is flipped, from the same buffer that then serves for the damaged clip.
    auto music = AudioClip::FromEncoded("sounds/soundtrack.ogg", bytes);
    bytes[bytes.size() / 2] ^= 0x40;  // the pages at both ends are whole: it loads, and fails to decode
    auto damaged = AudioClip::FromEncoded("sounds/damaged.ogg", bytes);
    ASSERT_TRUE(music && damaged);
    auto* musicSource = runtime.GetScene().CreateNode("Music")->AddComponent<AudioSource>();
    auto* damagedSource = runtime.GetScene().CreateNode("Damaged")->AddComponent<AudioSource>();
    musicSource->SetClip(music.get());
    musicSource->SetLoop(true);
    damagedSource->SetClip(damaged.get());
    damagedSource->SetLoop(true);
    musicSource->Play();
    damagedSource->Play();
    // The error comes from the device's thread at a time the test can't know, so it waits for the
    // line instead of a fixed number of frames.
    runUntil(runtime, [&] { return capture.Count(LogLevel::Error) > 0; });
    ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_NE(capture.Lines().back().text.find("sounds/damaged.ogg"), std::string::npos);
    EXPECT_TRUE(damagedSource->IsPlaying());
    EXPECT_TRUE(musicSource->IsPlaying());
    // Played again, it stays quiet without another line; the device keeps mixing the soundtrack.
    damagedSource->Play();
    damagedSource->PlayOneShot(damaged.get());
    // About 100 ms of real time in which the device's thread could log a second error, if
    // replaying the stream caused one.
    for (int i = 0; i < 10; ++i) {
        runtime.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(damagedSource->IsPlaying());
    EXPECT_TRUE(musicSource->IsPlaying());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
    Log::SetPrinting(true);
}

// Without a device nothing is decoded, nor even read: a soundtrack whose file is gone after the
// load is only noticed (once) where a device would play it.
TEST(AudioSystemDevice, OnlyADeviceReadsTheSoundtrackAndAGoneFileIsOneLine) {
    struct Case {
        bool openDevice;
        std::size_t warnings;
    };
    // The same steps with and without a device: only the one that mixes sound needs the bytes, and
    // so finds the file missing.
    const Case cases[] = {{false, 0}, {true, 1}};
    ScopedAudioDriver driver("dummy");
    const auto dir = std::filesystem::temp_directory_path() / ("tt-audio-gone-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        Log::SetPrinting(false);
        const auto path = (dir / "soundtrack.ogg").string();
        const auto bytes = ShippedSoundtrack();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        auto clip = AudioClip::Load(path);
        ASSERT_TRUE(clip);
        // Removed between the load and the first Play, so the clip knows its length but can no
        // longer read its data.
        std::filesystem::remove(path);
        // Starts after the load, so that only messages from playing are counted.
        Log::Capture capture;
        {
            // The block ends the runtime before the lines are counted, so the count is not taken
            // while the system is still at work.
            Runtime runtime;
            auto* audio = runtime.AddSystem<AudioSystem>(c.openDevice);
            ASSERT_EQ(audio->DeviceOpen(), c.openDevice);
            auto* source = runtime.GetScene().CreateNode("Music")->AddComponent<AudioSource>();
            source->SetClip(clip.get());
            source->SetLoop(true);
            source->Play();
            runtime.RunFrames(30);
            // A second Play asks for the same missing bytes and must not warn again.
            source->Play();
            runtime.RunFrames(30);
            // Holds in both cases: the loop follows the simulated clock, whether or not there are
            // samples to mix.
            EXPECT_TRUE(source->IsPlaying()) << c.openDevice;
        }
        Log::SetPrinting(true);
        EXPECT_EQ(capture.Count(LogLevel::Warning), c.warnings) << c.openDevice;
        EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << c.openDevice;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

/*
 * Runs the sound, haptic and ads components in a small test world and checks what they leave
 * behind: source flags, the mixer's play log, the platform's vibration list and a callback count.
 * The sound tests share one fixture that stores the music setting, builds the manager with its
 * three sources and hands the tree to the scene. After that, a write to a setting must show in the
 * mute flags at once, with no frame run in between.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "game/core/AdsManager.h"
#include "game/core/GameSystems.h"
#include "game/core/HapticManager.h"
#include "game/core/SoundManager.h"
#include "game/core/StorageManager.h"
#include "tests/game/core/CoreTestWorld.h"

namespace {

using tt_test::CoreTestWorld;

struct SoundWorld : CoreTestWorld {
    engine::AudioSystem* audio = nullptr;
    SDK::Savings::StorageManager* storage = nullptr;
    SDK::SoundManager* sound = nullptr;
    std::unique_ptr<engine::AudioClip> music = engine::AudioClip::FromSamples("music", std::vector<std::int16_t>(22050, 1000), 22050);
    std::unique_ptr<engine::AudioClip> pop = engine::AudioClip::FromSamples("pop", std::vector<std::int16_t>(2205, 1000), 22050);

    // The music setting is written before the manager exists, so the manager starts from it
    // instead of being told of a change.
    explicit SoundWorld(bool musicOn = true) {
        // The sound manager needs the mixer and nothing else.
        SDK::GameSystems::Add(runtime, {.uiEvents = false, .physics = false, .walkers = false, .tweens = false,
                                        .canvases = false, .particles = false});
        audio = runtime.Get<engine::AudioSystem>();
        storage = Root("Storage")->AddComponent<SDK::Savings::StorageManager>();
        storage->Music().SetIsOn(musicOn);
        auto node = std::make_unique<engine::Node>("SoundManager");
        sound = node->AddComponent<SDK::SoundManager>();
        // The fixture never hands these sources to the manager itself, so all three children must
        // exist before setRefs() runs.
        for (const char* name : {"Music Source", "Sound Source", "UI Sound Source"}) {
            auto* source = node->CreateChild(name)->AddComponent<engine::AudioSource>();
            // No source may start by itself, or IsPlaying() would no longer prove that PlayMusic()
            // started it.
            source->SetPlayOnAwake(false);
        }
        sound->setRefs();
        // Ownership passes to the scene here; the raw sound pointer stays usable because only the
        // unique_ptr moves, not the node.
        w_adopt(std::move(node));
    }
    void w_adopt(std::unique_ptr<engine::Node> node) { Scene().Adopt(std::move(node)); }
    // Counts over the whole play log, so results are running totals and a test compares them
    // before and after a request.
    std::size_t oneShots(const engine::AudioClip* clip) const {
        std::size_t n = 0;
        for (auto& r : audio->PlayLog())
            if (r.clip == clip && r.oneShot) ++n;
        return n;
    }
};

TEST(SoundManagerTest, SettingsDriveMuteFlagsAtHalfVolume) {
    SoundWorld w;
    ASSERT_NE(w.sound->MusicSource(), nullptr);
    EXPECT_FLOAT_EQ(w.sound->MusicSource()->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(w.sound->SoundSource()->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(w.sound->UiSoundSource()->Volume(), 0.5f);
    EXPECT_FALSE(w.sound->MusicSource()->Mute());
    w.storage->Music().SetIsOn(false);
    EXPECT_TRUE(w.sound->MusicSource()->Mute());
    w.storage->Music().SetIsOn(true);
    EXPECT_FALSE(w.sound->MusicSource()->Mute());
    // One sound setting governs two sources, effects and UI clicks, while music has its own.
    w.storage->Sound().SetIsOn(false);
    EXPECT_TRUE(w.sound->SoundSource()->Mute());
    EXPECT_TRUE(w.sound->UiSoundSource()->Mute());
}

TEST(SoundManagerTest, EffectsAreSkippedWhileSoundIsOffAndPlayAgainAfterwards) {
    SoundWorld w;
    w.sound->PlaySFX(w.pop.get());
    EXPECT_EQ(w.oneShots(w.pop.get()), 1u);
    w.storage->Sound().SetIsOn(false);
    w.sound->PlaySFX(w.pop.get());
    w.sound->PlayUIClickSound(w.pop.get());
    // The two requests made while sound is off are dropped, not queued: the total stays at 1 here
    // and reaches 2, not 4, after the last click.
    EXPECT_EQ(w.oneShots(w.pop.get()), 1u);
    w.storage->Sound().SetIsOn(true);
    w.sound->PlayUIClickSound(w.pop.get());
    EXPECT_EQ(w.oneShots(w.pop.get()), 2u);
}

TEST(SoundManagerTest, MusicStartsOnlyWhenOnAndClickWithoutAnyClipLogs) {
    SoundWorld w;
    w.sound->PlayMusic(w.music.get());
    EXPECT_TRUE(w.sound->MusicSource()->IsPlaying());
    EXPECT_EQ(w.sound->MusicSource()->Clip(), w.music.get());
    SoundWorld off(false);
    off.sound->PlayMusic(off.music.get());
    EXPECT_FALSE(off.sound->MusicSource()->IsPlaying());
    engine::Log::Capture log;
    w.sound->PlayUIClickSound(nullptr);
    EXPECT_TRUE(log.Contains("Button click sound wasn't set!", engine::LogLevel::Error));
}

TEST(HapticManagerTest, VibratesOnlyWhileVibrationIsOn) {
    CoreTestWorld w;
    auto* storage = w.Root("Storage")->AddComponent<SDK::Savings::StorageManager>();
    auto* haptics = w.Root("Haptics")->AddComponent<SDK::HapticManager>();
    haptics->Haptic(engine::HapticType::Selection, false, true);
    storage->Vibration().SetIsOn(false);
    haptics->Haptic(engine::HapticType::Selection, false, true);
    // Two requests, one vibration: the second came after the setting went off. Stopping here on a
    // wrong size also protects the index below.
    ASSERT_EQ(w.platform->Vibrations().size(), 1u);
    EXPECT_EQ(w.platform->Vibrations()[0], engine::HapticType::Selection);
}

TEST(AdsManagerTest, EveryRequestIsRefusedAndNoActionIsEverCalled) {
    CoreTestWorld w;
    auto* ads = w.Root("Ads")->AddComponent<SDK::AdsManager>();
    int calls = 0;
    EXPECT_FALSE(ads->TryToShowRewarded([&] { ++calls; }, [&] { ++calls; }));
    EXPECT_FALSE(ads->TryToGetRewarded());
    EXPECT_FALSE(ads->TryToShowInterstitial());
    // A few frames give a deferred callback the chance to run; both actions raise the same
    // counter, so zero clears both.
    w.runtime.RunFrames(5);
    EXPECT_EQ(calls, 0);
}

}  // namespace

/*
 * Checks audio as game content: clips found by path through the asset database, and an AudioSource
 * set up by a prefab. The fixture writes a small content root with a good sound, a broken one and
 * a speaker prefab, then points Assets at it. Tests load from there and look at the clip, the
 * report or the audio system's play log. The last test uses the game's real content folder
 * instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// A content root of its own in a temp folder, so parallel tests never share files.
class AudioContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetPrinting(false);
        root = std::filesystem::temp_directory_path() /
               ("tt-audio-content-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "sounds");
        std::filesystem::create_directories(root / "prefabs");
        // 6615 / 22050 = 0.3.
        std::vector<std::int16_t> samples(6615, 3000);  // 0.3 s
        writeBytes("sounds/beep.wav", AudioClip::EncodeWav(samples, 22050));
        // Starts like a WAV but ends inside the RIFF header, so it fails in the WAV reader and not
        // for an unknown type.
        writeBytes("sounds/broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
        writeText("prefabs/Speaker.json", R"({
            "name": "Speaker",
            "components": [{"type": "AudioSource", "m_Clip": "sounds/beep.wav", "m_Volume": 0.5,
                            "m_Loop": true, "m_PlayOnAwake": true, "m_Mute": false}]
        })");
        Assets::SetRoot(root);
    }
    void TearDown() override {
        // Assets are kept by relative path and the tests share the same paths, so the database is
        // emptied before this folder goes.
        Assets::Database().Clear();
        std::filesystem::remove_all(root);
        Log::SetPrinting(true);
    }
    void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(root / path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void writeText(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    std::filesystem::path root;
};

TEST_F(AudioContentTest, WavFilesLoadThroughTheAssetDatabaseOncePerPath) {
    auto* clip = Assets::Load<AudioClip>("sounds/beep.wav");
    ASSERT_NE(clip, nullptr);
    // Both spellings name the same file, so they must give the same object; the path kept is the
    // one without "./".
    EXPECT_EQ(clip, Assets::Load<AudioClip>("./sounds/beep.wav"));
    EXPECT_EQ(clip->Path(), "sounds/beep.wav");
    EXPECT_EQ(clip->Name(), "beep");
    EXPECT_NEAR(clip->Length(), 0.3f, 1e-4f);

    ContentReport report;
    // The problem goes to the caller's report, and the result is null.
    EXPECT_EQ(Assets::Database().Load("sounds/broken.wav", report), nullptr);
    ASSERT_EQ(report.Count(), 1u);
    EXPECT_TRUE(report.Has("sounds/broken.wav", "", "WAV"));
}

TEST_F(AudioContentTest, AuthoredSourcePlaysItsClipOnAwake) {
    Runtime runtime;
    // False runs the system without opening a device. It has to be there before the prefab is
    // instantiated, because the source starts playing during that call.
    auto* audio = runtime.AddSystem<AudioSystem>(false);
    ContentReport report;
    Node* speaker = SceneLoader::Instantiate("prefabs/Speaker.json", runtime.GetScene(), nullptr, report);
    ASSERT_NE(speaker, nullptr);
    EXPECT_TRUE(report.Empty()) << report.ToText();
    auto* source = speaker->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Clip(), Assets::Load<AudioClip>("sounds/beep.wav"));
    EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
    EXPECT_TRUE(source->Loop());
    // No frame has run yet: the play was logged while the prefab was being set up.
    ASSERT_EQ(audio->PlayLog().size(), 1u);
    EXPECT_EQ(audio->PlayLog()[0].clipName, "beep");
    EXPECT_TRUE(audio->PlayLog()[0].loop);
    EXPECT_FLOAT_EQ(audio->PlayLog()[0].volume, 0.5f);
    // Without the loop the clip would have ended after 18 frames.
    runtime.RunFrames(60);  // twice the clip's length: the loop goes on
    EXPECT_TRUE(source->IsPlaying());
}

TEST(AudioGameContent, TheGameSoundsLoadByPath) {
    Log::SetPrinting(false);
    Assets::SetRoot(TT_CONTENT_DIR);
    for (const char* name : {"soundtrack.ogg", "click.wav", "pop.wav", "sit.wav", "honk.wav", "explosion.wav",
                             "carplacing.wav", "coin.wav", "win.wav", "fail.wav", "whoosh.wav"}) {
        auto* clip = Assets::Load<AudioClip>(std::string("sounds/") + name);
        ASSERT_NE(clip, nullptr) << name;
        // The clip's name is the file name without folder and extension, so adding the extension
        // must give the file name back.
        EXPECT_EQ(clip->Name() + std::filesystem::path(name).extension().string(), name);
    }
    // The report gathers the problems of loads through Assets; printing it on failure shows which
    // file was at fault.
    EXPECT_TRUE(Assets::Report().Empty()) << Assets::Report().ToText();
    // Leaves the shared database empty for whichever test runs next.
    Assets::Database().Clear();
    Log::SetPrinting(true);
}

}  // namespace

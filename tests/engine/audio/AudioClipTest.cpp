#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tt-audioclip-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        Log::SetPrinting(false);
    }
    void TearDown() override {
        Log::SetPrinting(true);
        std::filesystem::remove_all(dir);
    }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        auto path = (dir / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::filesystem::path dir;
};

TEST_F(AudioClipTest, LoadsAWavFileWithItsLength) {
    std::vector<std::int16_t> samples(16000, 1200);
    auto path = write("tone.wav", AudioClip::EncodeWav(samples, 16000));
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->Length(), 1.f);
    EXPECT_EQ(clip->Frequency(), 16000);
    EXPECT_EQ(clip->Samples(), 16000);
    EXPECT_EQ(clip->Source(), path);
}

TEST_F(AudioClipTest, UnreadableFilesGiveNullAndOneErrorEach) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool create;
    };
    const std::vector<Case> cases = {
        {"missing.wav", {}, false},
        {"garbage.wav", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'}, true},
        {"garbage.ogg", {'O', 'g', 'g', 'S', 0, 0, 1, 2, 3}, true},
        {"empty.wav", {}, true},
    };
    for (const Case& c : cases) {
        std::string path = c.create ? write(c.name, c.bytes) : (dir / c.name).string();
        Log::Capture capture;
        EXPECT_EQ(AudioClip::Load(path), nullptr) << c.name;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << c.name;
        ASSERT_FALSE(capture.Lines().empty());
        EXPECT_NE(capture.Lines().back().text.find(c.name), std::string::npos) << c.name;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/OggPage.h"
#include "engine/audio/SoundStream.h"
#include "tests/engine/audio/ShippedSoundtrack.h"

using engine::OggPage;
using engine::SoundStream;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The shipped soundtrack and its samples decoded whole by the library's one-call decoder.
class SoundStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_bytes = std::make_shared<Bytes>(ShippedSoundtrack());
        short* pcm = nullptr;
        int channels = 0;
        const int frames = stb_vorbis_decode_memory(s_bytes->data(), static_cast<int>(s_bytes->size()), &channels, &s_rate, &pcm);
        if (frames > 0 && channels == 1) s_whole.assign(pcm, pcm + frames);
        std::free(pcm);
    }
    static void TearDownTestSuite() {
        s_bytes.reset();
        s_whole.clear();
    }
    void SetUp() override { ASSERT_GT(s_whole.size(), 100000u) << "the soundtrack did not decode"; }
    static std::int64_t frames() { return static_cast<std::int64_t>(s_whole.size()); }

    // Reads `total` frames from `stream`, `chunk` frames a call, as the device would ask.
    static std::vector<float> readAll(SoundStream& stream, std::int64_t total, int chunk) {
        std::vector<float> out(static_cast<std::size_t>(total) * 2);
        for (std::int64_t at = 0; at < total;) {
            const int want = static_cast<int>(std::min<std::int64_t>(chunk, total - at));
            const int got = stream.Read(out.data() + at * 2, want);
            if (got <= 0) break;
            at += got;
        }
        return out;
    }

    static std::shared_ptr<Bytes> s_bytes;
    static std::vector<short> s_whole;
    static int s_rate;
};
std::shared_ptr<Bytes> SoundStreamTest::s_bytes;
std::vector<short> SoundStreamTest::s_whole;
int SoundStreamTest::s_rate = 0;

// Offsets of every page of an Ogg image.
std::vector<std::size_t> pageStarts(const Bytes& bytes) {
    std::vector<std::size_t> starts;
    OggPage page;
    for (std::size_t at = 0; at < bytes.size() && OggPage::Read(bytes.data() + at, bytes.size() - at, page); at += page.size)
        starts.push_back(at);
    return starts;
}

TEST_F(SoundStreamTest, AStreamedLoopIsTheWholeDecodeSampleForSampleAcrossTheSeam) {
    // At the track's own rate the converter only copies mono to both sides, so every sample
    // must be the whole decode's (within the 16-bit rounding of the reference), for any chunk size.
    for (int chunk : {1024, 997, 4096}) {
        SoundStream stream(s_bytes, frames(), s_rate, true);
        const std::int64_t total = frames() + 3000;  // one pass and the start of the next
        const std::vector<float> out = readAll(stream, total, chunk);
        ASSERT_FALSE(stream.Failed()) << stream.Problem();
        std::int64_t worst = 0, worstAt = -1;
        for (std::int64_t i = 0; i < total; ++i) {
            const float left = out[static_cast<std::size_t>(i) * 2], right = out[static_cast<std::size_t>(i) * 2 + 1];
            ASSERT_EQ(left, right) << "frame " << i;
            const auto heard = static_cast<std::int64_t>(std::lround(left * 32768.f));
            const std::int64_t difference = std::abs(heard - s_whole[static_cast<std::size_t>(i % frames())]);
            if (difference > worst) worst = difference, worstAt = i;
        }
        EXPECT_LE(worst, 1) << "chunk " << chunk << ": frame " << worstAt << " of a " << frames() << "-frame loop";
        EXPECT_FALSE(stream.Ended());
    }
}

TEST_F(SoundStreamTest, AtTheDeviceRateTheSecondPassIsTheFirstAndAOneShotEndsOnTime) {
    constexpr int kDeviceRate = 48000;
    const double perPass = static_cast<double>(frames()) * kDeviceRate / s_rate;
    // The soundtrack is a whole number of device frames long, so a seamless loop repeats exactly:
    // a gap, a repeated sample or a drift at the seam shows as a difference here.
    {
        ASSERT_EQ(perPass, std::floor(perPass));
        const auto period = static_cast<std::int64_t>(perPass);
        SoundStream stream(s_bytes, frames(), kDeviceRate, true);
        const std::vector<float> out = readAll(stream, period + 48000, 1024);
        ASSERT_FALSE(stream.Failed()) << stream.Problem();
        float worst = 0.f;
        // The first frames are interpolated from the silence before the start, the repeat's from the track's end.
        for (std::size_t i = 8; i < 48000 * 2; ++i)
            worst = std::max(worst, std::abs(out[static_cast<std::size_t>(period) * 2 + i] - out[i]));
        EXPECT_LT(worst, 1e-4f);
    }
    // Once, at normal speed and an octave up: it plays its length at that speed, then ends.
    for (float rate : {1.f, 2.f}) {
        SoundStream stream(s_bytes, frames(), kDeviceRate, false, rate);
        const std::vector<float> out = readAll(stream, static_cast<std::int64_t>(perPass) + 10000, 1024);
        ASSERT_FALSE(stream.Failed()) << stream.Problem();
        EXPECT_TRUE(stream.Ended()) << rate;
        std::int64_t heard = 0;
        for (std::size_t i = 0; i < out.size(); i += 2)
            if (out[i] != 0.f) heard = static_cast<std::int64_t>(i / 2) + 1;
        EXPECT_NEAR(static_cast<double>(heard), perPass / rate, 2.0) << rate;
        std::vector<float> after(512, 7.f);
        EXPECT_EQ(stream.Read(after.data(), 256), 0);
        EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](float v) { return v == 0.f; }));
    }
}

TEST_F(SoundStreamTest, DamagedDataIsSilenceAndAReasonNeverNoise) {
    const std::vector<std::size_t> starts = pageStarts(*s_bytes);
    ASSERT_GT(starts.size(), 10u);
    const std::size_t middlePage = starts[starts.size() / 2];
    struct Case {
        const char* what;
        Bytes bytes;
        std::int64_t frames;
    };
    auto with = [&](auto change) {
        Bytes b = *s_bytes;
        change(b);
        return b;
    };
    const std::vector<Case> cases = {
        {"empty", {}, frames()},
        {"cut short inside a page", Bytes(s_bytes->begin(), s_bytes->begin() + static_cast<std::ptrdiff_t>(middlePage + 100)), frames()},
        {"cut short at a page boundary", Bytes(s_bytes->begin(), s_bytes->begin() + static_cast<std::ptrdiff_t>(middlePage)), frames()},
        {"one byte changed in the middle", with([&](Bytes& b) { b[middlePage + 200] ^= 0x5a; }), frames()},
        {"not Vorbis", with([](Bytes& b) { b[29] = 'x'; }), frames()},
        {"longer than its data", *s_bytes, frames() + 50000},
        {"a WAV image", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, 100},
    };
    for (const Case& c : cases) {
        SoundStream stream(std::make_shared<Bytes>(c.bytes), c.frames, 48000, true);
        std::vector<float> out(2048, 7.f);
        std::int64_t heardFrames = 0;
        bool silent = true;
        // Long enough to reach the end of the track: a loop that comes up short must say so.
        for (int call = 0; call < 5000 && !stream.Failed(); ++call) heardFrames += stream.Read(out.data(), 1024);
        for (int call = 0; call < 4; ++call) {
            EXPECT_EQ(stream.Read(out.data(), 1024), 0) << c.what;
            silent = silent && std::all_of(out.begin(), out.end(), [](float v) { return v == 0.f; });
        }
        EXPECT_TRUE(stream.Failed()) << c.what;
        EXPECT_FALSE(stream.Problem().empty()) << c.what;
        EXPECT_FALSE(stream.Ended()) << c.what;
        EXPECT_TRUE(silent) << c.what;
        // Damage found when the file is opened never lets a sample through.
        if (c.frames == frames() || c.bytes.size() < 100) {
            EXPECT_EQ(heardFrames, 0) << c.what;
        }
    }
}

}  // namespace

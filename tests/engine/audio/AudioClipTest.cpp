/*
 * Checks how audio clips are loaded from WAV and Ogg Vorbis data, from a file and from memory. The
 * tests write good, odd and damaged images into a temporary folder, load them and compare format,
 * length and bytes with what was written or with what stb_vorbis finds. A captured log counts the
 * messages, since a failed load must give null and exactly one error. Several tests delete the
 * file after the load, to tell what is known from the headers from what is read when the bytes are
 * first asked for.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggPage.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/ShippedSoundtrack.h"

using namespace engine;

namespace {

// Gives each test a folder named after the process and the test, so runs in parallel don't touch
// each other's files. Printing is off because many tests provoke errors on purpose; Log::Capture
// still sees them.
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
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before a caller loads it.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::filesystem::path dir;
};


TEST_F(AudioClipTest, LoadsAWavFileWithItsLength) {
    // 16000 samples at 16000 Hz make exactly one second.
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
        // False leaves the file absent, which is a different case from one that exists with no
        // bytes.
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
        // A fresh capture per case keeps the count to this file's messages.
        Log::Capture capture;
        EXPECT_EQ(AudioClip::Load(path), nullptr) << c.name;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << c.name;
        // Stops here on an empty log, because back() on it would be undefined.
        ASSERT_FALSE(capture.Lines().empty());
        EXPECT_NE(capture.Lines().back().text.find(c.name), std::string::npos) << c.name;
    }
}

// A WAV image with a chosen layout: format tag, channels, bits, an optional chunk before the format.
struct WavLayout {
    const char* name;
    // 1 is integer PCM and 3 is IEEE float; ignored when `extensible` is set, as the tag is then
    // 0xFFFE.
    int formatTag;
    int channels;
    int bits;
    int frequency;
    // Samples per channel, the same count that Samples() reports, so the length is frames /
    // frequency.
    int frames;
    bool listChunkFirst;  // an odd-sized LIST chunk (padded) before "fmt "
    bool extensible;      // WAVE_FORMAT_EXTENSIBLE with the PCM sub-format
};

// Writes the chunks in order and fills in the RIFF size last, when the total is known. Nothing is
// validated: zero channels or a zero rate go into the header as given, which the broken-header
// cases need.
std::vector<std::uint8_t> wavImage(const WavLayout& w) {
    std::vector<std::uint8_t> out;
    // Appends the low `bytes` bytes of v, lowest first, as WAV is little-endian: put(40, 4) gives
    // 40, 0, 0, 0.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xffu));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    // Bytes for one sample of every channel: 24-bit stereo gives 2 * 24 / 8 = 6, so 960 frames
    // take 5760 data bytes.
    const int blockAlign = w.channels * w.bits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(w.frames * blockAlign);
    tag("RIFF");
    put(0, 4);  // patched below
    tag("WAVE");
    if (w.listChunkFirst) {
        tag("LIST");
        // The size counts "INFO" and the 'x' but not the pad byte. A reader has to skip 6 bytes to
        // find "fmt ", not 5.
        put(5, 4);
        tag("INFO");
        out.push_back('x');
        out.push_back(0);  // pad byte of the odd-sized chunk
    }
    tag("fmt ");
    // 16 bytes for the basic fields; the extensible form adds a 2-byte extension size and the 22
    // bytes it announces, 40 in all.
    put(w.extensible ? 40 : 16, 4);
    put(w.extensible ? 0xFFFEu : static_cast<std::uint32_t>(w.formatTag), 2);
    put(static_cast<std::uint32_t>(w.channels), 2);
    put(static_cast<std::uint32_t>(w.frequency), 4);
    put(static_cast<std::uint32_t>(w.frequency * blockAlign), 4);
    put(static_cast<std::uint32_t>(blockAlign), 2);
    put(static_cast<std::uint32_t>(w.bits), 2);
    if (w.extensible) {
        // 22 = 2 for the valid bits, 4 for the speaker mask and 16 for the GUID.
        put(22, 2);
        put(static_cast<std::uint32_t>(w.bits), 2);
        // Speaker mask: 4 is front centre for mono, 3 is front left plus front right for stereo.
        put(w.channels == 1 ? 4u : 3u, 4);
        // The PCM sub-format GUID, 00000001-0000-0010-8000-00aa00389b71.
        const std::uint8_t guid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71};
        out.insert(out.end(), guid, guid + 16);
    }
    tag("data");
    put(dataBytes, 4);
    // A pattern that changes from byte to byte, so a shifted or shortened read fails the
    // comparison of the bytes.
    for (std::uint32_t i = 0; i < dataBytes; ++i) out.push_back(static_cast<std::uint8_t>(i * 7u));
    // The RIFF size leaves out the tag and the size field itself, 8 bytes.
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((riff >> (8 * i)) & 0xffu);
    return out;
}

// Plain files are measured from their header, the rest by SDL's reader: both must give the same figures.
TEST_F(AudioClipTest, EveryWavLayoutLoadsWithItsFormatAndLength) {
    const WavLayout layouts[] = {
        {"mono16", 1, 1, 16, 22050, 22050, false, false},
        {"stereo16", 1, 2, 16, 44100, 4410, false, false},
        {"mono8", 1, 1, 8, 8000, 4000, false, false},
        {"stereo24", 1, 2, 24, 48000, 960, false, false},
        {"float32", 3, 1, 32, 16000, 1600, false, false},
        {"listFirst", 1, 1, 16, 22050, 1000, true, false},
        {"extensible", 1, 2, 16, 22050, 2205, false, true},
    };
    for (const WavLayout& w : layouts) {
        auto bytes = wavImage(w);
        auto path = write(std::string(w.name) + ".wav", bytes);
        Log::Capture capture;
        // The same image goes in by both routes, file and memory, and every check below holds for
        // both.
        std::unique_ptr<AudioClip> clips[] = {AudioClip::Load(path), AudioClip::FromEncoded(w.name, bytes)};
        for (const auto& clip : clips) {
            ASSERT_TRUE(clip) << w.name;
            EXPECT_EQ(clip->Frequency(), w.frequency) << w.name;
            EXPECT_EQ(clip->Channels(), w.channels) << w.name;
            EXPECT_EQ(clip->Samples(), w.frames) << w.name;
            EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(w.frames) / static_cast<float>(w.frequency)) << w.name;
            EXPECT_EQ(clip->EncodedBytes(), bytes) << w.name;
        }
        // Not even a warning is accepted for a valid layout.
        EXPECT_EQ(capture.Lines().size(), 0u) << w.name;
    }
}

TEST_F(AudioClipTest, BrokenWavHeadersAreStillRefusedAtLoad) {
    struct Case {
        const char* name;
        WavLayout layout;
        // 36 is the 12-byte RIFF header plus the 24-byte "fmt " chunk, so the image ends where
        // "data" would begin. 20 ends just after the size of "fmt ", before any of its fields.
        std::size_t cutTo;  // 0: keep the whole image
    };
    const Case cases[] = {
        {"nochannels.wav", {"", 1, 0, 16, 22050, 100, false, false}, 0},
        {"norate.wav", {"", 1, 1, 16, 0, 100, false, false}, 0},
        {"nodata.wav", {"", 1, 1, 16, 22050, 100, false, false}, 36},
        {"headeronly.wav", {"", 1, 1, 16, 22050, 100, false, false}, 20},
    };
    for (const Case& c : cases) {
        auto bytes = wavImage(c.layout);
        // The RIFF size keeps its old value, so a cut image also claims more bytes than it has.
        if (c.cutTo) bytes.resize(c.cutTo);
        auto path = write(c.name, bytes);
        Log::Capture capture;
        EXPECT_EQ(AudioClip::Load(path), nullptr) << c.name;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << c.name;
    }
}

TEST_F(AudioClipTest, AWavKnownByItsHeaderReadsItsSamplesWhenFirstAskedAndSaysSoIfTheyAreGone) {
    std::vector<std::int16_t> samples(8000, 900);
    const auto bytes = AudioClip::EncodeWav(samples, 8000);
    auto kept = AudioClip::Load(write("kept.wav", bytes));
    auto gone = AudioClip::Load(write("gone.wav", bytes));
    ASSERT_TRUE(kept);
    ASSERT_TRUE(gone);
    // Removed after the load: the clip keeps its length, plays silence and says why once.
    std::filesystem::remove(dir / "gone.wav");
    // The first request reads the file, which is still there for this clip.
    EXPECT_EQ(kept->EncodedBytes(), bytes);
    Log::Capture capture;
    EXPECT_TRUE(gone->EncodedBytes().empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    // The failed read is remembered: asking again gives the same empty bytes without a second
    // warning.
    EXPECT_TRUE(gone->EncodedBytes().empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    EXPECT_FLOAT_EQ(gone->Length(), 1.f);
}

// The soundtrack is known by its first and last pages: the same format and length the decoder
// finds, from a file or from memory, and its bytes read when first asked for.
TEST_F(AudioClipTest, AnOggIsKnownByItsFirstAndLastPagesAndReadWhenFirstAsked) {
    const auto bytes = ShippedSoundtrack();
    ASSERT_GT(bytes.size(), 10000u);
    int error = 0;
    // The decoder reads from `bytes` in place and is closed before the clips are made; it supplies
    // the figures to compare with.
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    ASSERT_NE(vorbis, nullptr);
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const auto decoderLength = static_cast<std::int64_t>(stb_vorbis_stream_length_in_samples(vorbis));
    stb_vorbis_close(vorbis);
    auto path = write("music.ogg", bytes);
    Log::Capture capture;
    std::unique_ptr<AudioClip> clips[] = {AudioClip::Load(path), AudioClip::FromEncoded("music", bytes)};
    for (const auto& clip : clips) {
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->IsVorbis());
        EXPECT_EQ(clip->Frequency(), static_cast<int>(info.sample_rate));
        EXPECT_EQ(clip->Channels(), info.channels);
        EXPECT_EQ(clip->Samples(), decoderLength);
        // Divided in double and narrowed afterwards, since a float can't hold every sample count
        // above about 16.7 million.
        EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(static_cast<double>(decoderLength) / info.sample_rate));
    }
    // Loaded from the file, the bytes wait until they are asked for: gone by then, the clip says so once.
    std::filesystem::remove(path);
    EXPECT_TRUE(clips[0]->EncodedBytes().empty());
    // The shared form still gives a pointer that can be followed, to an empty buffer, and adds no
    // second warning.
    EXPECT_TRUE(clips[0]->SharedEncodedBytes()->empty());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
    // The clip made from memory has its bytes already and does not depend on the file.
    EXPECT_EQ(clips[1]->EncodedBytes(), bytes);
    auto again = AudioClip::Load(write("again.ogg", bytes));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->EncodedBytes(), bytes);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST_F(AudioClipTest, DamagedOggFilesAreRefusedAtLoadWithOneErrorEach) {
    const auto bytes = ShippedSoundtrack();
    ASSERT_GT(bytes.size(), 10000u);
    // Where the second page starts (the first holds the identification header alone).
    engine::OggPage first;
    ASSERT_TRUE(engine::OggPage::Read(bytes.data(), bytes.size(), first));
    // The identification header: "\x01vorbis", version, channels at 11, rate at 12.
    const auto id = static_cast<std::size_t>(first.body - bytes.data());
    auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)); };
    auto changed = [&](std::size_t at, std::uint8_t value) {
        auto b = bytes;
        b[at] = value;
        return b;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The cuts leave the first page whole but no complete last page, or nothing after the first
    // page. The edits break the "vorbis" name, turn the packet type from 1 (identification) into 3
    // (comment), ask for six channels or clear the rate. The last one is a valid WAV under an Ogg
    // name.
    const std::vector<Case> cases = {
        {"empty.ogg", {}},
        {"cutinside.ogg", cut(bytes.size() / 2 + 7)},
        {"headersonly.ogg", cut(first.size)},
        {"notvorbis.ogg", changed(id + 1, 'x')},
        {"notidentification.ogg", changed(id, 3)},
        {"sixchannels.ogg", changed(id + 11, 6)},
        {"norate.ogg", [&] {
             auto b = bytes;
             // The rate is a 32-bit field, so all four bytes are cleared.
             for (std::size_t i = 0; i < 4; ++i) b[id + 12 + i] = 0;
             return b;
         }()},
        {"wav.ogg", AudioClip::EncodeWav(std::vector<std::int16_t>(100, 5), 8000)},
    };
    for (const Case& c : cases) {
        auto path = write(c.name, c.bytes);
        Log::Capture capture;
        EXPECT_EQ(AudioClip::Load(path), nullptr) << c.name;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << c.name;
        ASSERT_FALSE(capture.Lines().empty()) << c.name;
        EXPECT_NE(capture.Lines().back().text.find(c.name), std::string::npos) << c.name;
    }
}

}  // namespace

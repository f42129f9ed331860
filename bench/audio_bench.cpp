// What the soundtrack costs where it is played: the game thread's share of its first play, the
// device thread's share of each buffer, and for scale what a whole-track decode would cost.
// Ratios: the game thread's figures to a 16.7 ms frame, the device thread's to the 21.3 ms that
// a 1,024-frame buffer at 48 kHz lasts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundStream.h"

using namespace engine;

namespace {

constexpr int kDeviceRate = 48000;
constexpr int kBuffer = 1024;  // frames the device asks for at a time
const std::string kPath = std::string(TT_CONTENT_DIR) + "/sounds/soundtrack.ogg";

std::shared_ptr<const std::vector<std::uint8_t>> soundtrackBytes() {
    std::ifstream file(kPath, std::ios::binary);
    return std::make_shared<const std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Its length in samples, from its last page.
std::int64_t soundtrackFrames() {
    auto clip = AudioClip::Load(kPath);
    return clip ? clip->Samples() : 0;
}

// The game thread, from loading the clip to handing a stream to the mixer: the header read at
// start-up, the file read on the first play, the stream made (nothing decoded).
void BM_SoundtrackLoadAndFirstPlayOnTheGameThread(benchmark::State& state) {
    for (auto _ : state) {
        auto clip = AudioClip::Load(kPath);
        if (!clip) {
            state.SkipWithError("the soundtrack did not load");
            break;
        }
        auto stream = std::make_shared<SoundStream>(clip->SharedEncodedBytes(), clip->Samples(), kDeviceRate, true);
        benchmark::DoNotOptimize(stream.get());
    }
}
BENCHMARK(BM_SoundtrackLoadAndFirstPlayOnTheGameThread)->Unit(benchmark::kMicrosecond);

// The device thread's first buffer: every page checked, the decoder opened, the first packets decoded.
void BM_SoundtrackFirstBufferOnTheDeviceThread(benchmark::State& state) {
    const auto bytes = soundtrackBytes();
    const std::int64_t frames = soundtrackFrames();
    std::vector<float> out(kBuffer * 2);
    for (auto _ : state) {
        SoundStream stream(bytes, frames, kDeviceRate, true);
        if (stream.Read(out.data(), kBuffer) != kBuffer) {
            state.SkipWithError("the stream gave less than a buffer");
            break;
        }
    }
}
BENCHMARK(BM_SoundtrackFirstBufferOnTheDeviceThread)->Unit(benchmark::kMicrosecond);

// Every later buffer: a packet or so decoded and converted to the device's rate.
void BM_SoundtrackBufferOnTheDeviceThread(benchmark::State& state) {
    SoundStream stream(soundtrackBytes(), soundtrackFrames(), kDeviceRate, true);
    std::vector<float> out(kBuffer * 2);
    stream.Read(out.data(), kBuffer);
    for (auto _ : state) benchmark::DoNotOptimize(stream.Read(out.data(), kBuffer));
    if (stream.Failed()) state.SkipWithError(stream.Problem().c_str());
}
BENCHMARK(BM_SoundtrackBufferOnTheDeviceThread)->Unit(benchmark::kMicrosecond);

// For scale: the whole track decoded at once (to 16-bit, before any rate conversion), as a
// first play that decoded whole would cost the thread that did it.
void BM_SoundtrackWholeDecode(benchmark::State& state) {
    const auto bytes = soundtrackBytes();
    for (auto _ : state) {
        int channels = 0, rate = 0;
        short* pcm = nullptr;
        benchmark::DoNotOptimize(stb_vorbis_decode_memory(bytes->data(), static_cast<int>(bytes->size()), &channels, &rate, &pcm));
        std::free(pcm);
    }
}
BENCHMARK(BM_SoundtrackWholeDecode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

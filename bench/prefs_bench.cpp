// Cost of one durable preference write (its own transaction, synced, waited for), of a write as the
// game thread pays it (memory, handed to the writer at the frame's end), and of a read for scale.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// The store lives in a fresh folder under the system temp dir (TMPDIR picks the disk to measure).
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "tt-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::string path;
};

void BM_DurableSetInt(benchmark::State& state) {
    BenchFolder folder;
    engine::PreferenceStore store(folder.path);
    if (!store.IsPersistent()) {
        state.SkipWithError("the preference store could not be opened on disk");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        store.SetInt("Coin", ++value);
        store.Flush();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DurableSetInt)->Unit(benchmark::kMicrosecond);

void BM_SetIntAndEndTheFrame(benchmark::State& state) {
    BenchFolder folder;
    engine::PreferenceStore store(folder.path);
    int value = 0;
    for (auto _ : state) {
        store.SetInt("Coin", ++value);
        store.CommitFrame();
    }
    store.Flush();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntAndEndTheFrame)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    BenchFolder folder;
    engine::PreferenceStore store(folder.path);
    store.SetInt("Coin", 100);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Coin", 0));
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

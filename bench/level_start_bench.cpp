#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "bench/MainSceneGame.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelStart.h"

namespace {

// A level's start as the player sees it: Play on the start popup and the first three frames of
// the level (items dropping into the heap, cars and characters taking their places, cloth laid
// out). The reset and load before it are not timed; they happen while the popup is up.
void levelStart(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    MainSceneGame game(level);
    Level* current = LevelManager::Instance()->CurrentLevel();
    if (!current) {
        state.SkipWithError("the level did not load");
        return;
    }
    state.SetLabel(current->GetNode()->Name());
    for (auto _ : state) {
        state.PauseTiming();
        SDK::GameManager::onGameReset.Invoke();
        SDK::GameManager::onLevelLoaded.Invoke(level);
        game.runtime.Step();
        state.ResumeTiming();
        SDK::Ui::PopupManager::Instance()->GetPopup<SDK::Ui::StartLogic::Popup_LevelStart>()->Close(true);
        SDK::GameManager::Instance()->StartLevel();
        game.runtime.RunFrames(3);
    }
}

}  // namespace

// The first level of every kind (item box, car and truck, cloth, character and car) and the
// busiest item-box level.
static void BM_LevelStartFirstThreeFrames(benchmark::State& state) { levelStart(state); }
BENCHMARK(BM_LevelStartFirstThreeFrames)->Arg(1)->Arg(4)->Arg(5)->Arg(7)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(40);

namespace {

// The slowest frame from the main scene's load until its first level's start screen has been up
// a second: the frames where the first level is built (holders, items, boxes, cars). Assets stay
// loaded between iterations, so this is the building of a level's pieces, not first file reads.
void firstLevelWorstFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double worstOfAll = 0.0;
    for (auto _ : state) {
        MainSceneGame game(level, 0);
        double worst = 0.0;
        for (int frame = 0; frame < 60; ++frame) {
            timespec a{}, b{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
            game.runtime.Step();
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
            worst = std::max(worst, static_cast<double>(b.tv_sec - a.tv_sec) + static_cast<double>(b.tv_nsec - a.tv_nsec) * 1e-9);
        }
        state.SetIterationTime(worst);
        worstOfAll = std::max(worstOfAll, worst);
    }
    state.counters["worst_ms"] = worstOfAll * 1e3;
}

}  // namespace

// The first level of every kind as the game's first level after start-up.
static void BM_FirstLevelWorstFrame(benchmark::State& state) { firstLevelWorstFrame(state); }
BENCHMARK(BM_FirstLevelWorstFrame)->Arg(1)->Arg(5)->Arg(7)->Arg(10)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();

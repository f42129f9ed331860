#include <benchmark/benchmark.h>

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

BENCHMARK_MAIN();

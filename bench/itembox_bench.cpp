#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "bench/MainSceneGame.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/levels/item_box/Box.h"
#include "game/levels/item_box/BoxHandler.h"
#include "game/levels/item_box/Item.h"
#include "game/levels/item_box/ItemBoxMatchingLevel.h"
#include "game/levels/item_box/ItemSpawner.h"
#include "game/matching/MatchingEntityPool.h"
#include "game/matching/ReceiverPool.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelStart.h"

// Counts heap allocations while a measured step runs. The replaced operators pair malloc with
// free themselves, which GCC cannot see through once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<bool> g_counting{false};
static std::atomic<long long> g_allocations{0};

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace GameplayLogic::Matching;
using namespace GameplayLogic::Matching::ItemBoxMatching;

// The main scene on an item-box level, with what a finger needs to play it.
struct Game : MainSceneGame {
    using MainSceneGame::MainSceneGame;

    ItemBoxMatchingLevel* level() const {
        return dynamic_cast<ItemBoxMatchingLevel*>(LevelManager::Instance()->CurrentLevel());
    }
    // Plays the level; its items (shown as it starts) are scaled by `itemScale`.
    void start(float itemScale = 1.f) {
        SDK::Ui::PopupManager::Instance()->GetPopup<SDK::Ui::StartLogic::Popup_LevelStart>()->Close(true);
        SDK::GameManager::Instance()->StartLevel();
        if (itemScale != 1.f)
            for (const auto& handle : level()->GetItemSpawner()->Items())
                if (Item* item = handle.Get()) item->GetNode()->SetLocalScale(glm::vec3(itemScale));
        runtime.RunFrames(150);
    }
    // The screen point of the first item a press would pick up, if any.
    bool pressable(glm::vec2& point) const {
        engine::Camera* camera = engine::Camera::Main();
        for (const auto& handle : level()->GetItemSpawner()->Items()) {
            Item* item = handle.Get();
            if (!item || item->GetNode()->Layer() != 8) continue;
            glm::vec2 at(camera->WorldToScreenPoint(item->GetNode()->Position()));
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(camera->ScreenPointToRay(at), hit, 100.f, 1u << 8) &&
                hit.collider->GetNode() == item->GetNode()) {
                point = at;
                return true;
            }
        }
        return false;
    }
};

constexpr int k_BusiestLevel = 4;
constexpr int k_GestureFrames = 60;
// The most items of their shipped size the level's tray holds: a bigger heap spills over its rim
// onto the counter, out of view, and the game flies every stray item back onto the heap for ever.
constexpr int k_TrayHolds = 60;

// One frame of the busiest item-box level in play with 15 items (as shipped), 60 or 240: a
// finger keeps lifting items out of the heap, carrying them across the tray for half a second
// and dropping them, so there are always ray casts, a carried item and items falling back into
// the heap. The cost should follow what moves, not the size of the heap. A heap of more than the
// tray holds is made of smaller items, so that it fills the tray no higher than its rim.
static void BM_ItemBoxFrameInPlay(benchmark::State& state) {
    Game game(k_BusiestLevel);
    if (!game.level()) {
        state.SkipWithError("the busiest level is not an item-box level");
        return;
    }
    const int kinds = static_cast<int>(game.level()->Configs().size());
    game.level()->SetSpawnAmount(std::max(1, static_cast<int>(state.range(0)) / std::max(kinds, 1)));
    SDK::GameManager::onGameReset.Invoke();
    SDK::GameManager::onLevelLoaded.Invoke(k_BusiestLevel);
    game.runtime.Step();
    const int items = static_cast<int>(game.level()->GetItemSpawner()->Items().size());
    game.start(std::min(1.f, std::cbrt(static_cast<float>(k_TrayHolds) / static_cast<float>(std::max(items, 1)))));
    int frame = 0;
    glm::vec2 from{0.f}, to{0.f};
    bool carrying = false;
    int grabs = 0;
    double awake = 0.0;
    for (auto _ : state) {
        awake += static_cast<double>(engine::PhysicsWorld::Current()->AwakeBodyCount());
        const int phase = frame++ % k_GestureFrames;
        if (phase == 0 && game.pressable(from)) {
            ++grabs;
            to = from + glm::vec2(from.x < 270.f ? 160.f : -160.f, 40.f);
            game.platform->Inject(engine::PointerEvent{engine::PointerEvent::Type::Down, 0, from});
            carrying = true;
        } else if (carrying && phase <= 30) {
            game.platform->Inject(engine::PointerEvent{engine::PointerEvent::Type::Move, 0, from + (to - from) * (phase / 30.f)});
        } else if (carrying && phase == 31) {
            game.platform->Inject(engine::PointerEvent{engine::PointerEvent::Type::Up, 0, to});
            carrying = false;
        }
        game.runtime.Step();
    }
    state.counters["items"] = items;
    state.counters["grabs"] = grabs;
    state.counters["awake"] = awake / std::max(frame, 1);
}
BENCHMARK(BM_ItemBoxFrameInPlay)->Arg(15)->Arg(60)->Arg(240)->Unit(benchmark::kMillisecond)->Iterations(3000);

// The level loop's reset and load of the busiest item-box level, after it has been played once:
// every holder comes back from the pools, so no new holder (and no new node) is made. Between
// two activations the level is started and played for a moment, as a restart would find it.
static void BM_ActivateBusiestItemBoxLevel(benchmark::State& state) {
    Game game(k_BusiestLevel);
    if (!game.level()) {
        state.SkipWithError("the busiest level is not an item-box level");
        return;
    }
    game.start();
    auto holders = [] {
        return MatchingEntityPool::Instance()->GetNode()->ChildCount() + ReceiverPool::Instance()->GetNode()->ChildCount();
    };
    // The first play made every holder the level needs.
    SDK::GameManager::onGameReset.Invoke();
    SDK::GameManager::onLevelLoaded.Invoke(k_BusiestLevel);
    game.runtime.Step();
    const std::size_t holdersAfterFirstPlay = holders();
    long long allocations = 0;
    long long activations = 0;
    for (auto _ : state) {
        g_allocations = 0;
        g_counting = true;
        SDK::GameManager::onGameReset.Invoke();
        SDK::GameManager::onLevelLoaded.Invoke(k_BusiestLevel);
        g_counting = false;
        allocations += g_allocations;
        ++activations;
        state.PauseTiming();
        game.runtime.Step();
        SDK::GameManager::Instance()->StartLevel();
        game.runtime.RunFrames(5);
        state.ResumeTiming();
    }
    state.counters["allocs_per_activation"] = static_cast<double>(allocations) / static_cast<double>(activations);
    state.counters["new_holders"] = static_cast<double>(holders()) - static_cast<double>(holdersAfterFirstPlay);
}
BENCHMARK(BM_ActivateBusiestItemBoxLevel)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();

// Per-frame cost of the tween manager with 1,000 running tweens (the budget is 0.1 ms a frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/NodeTweens.h"

using namespace engine;

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.f / 60.f;

// Node moves: what the game mostly runs (position written through the node every frame).
void BM_TweenStep_1000NodeMoves(benchmark::State& state) {
    Runtime runtime;
    auto* manager = runtime.AddSystem<TweenManager>();
    for (int i = 0; i < kTweens; ++i) {
        Node* n = runtime.GetScene().CreateNode("n");
        Tweens::Move(n, {static_cast<float>(i), 1.f, 0.f}, 0.5f + 0.001f * i).SetLoops(-1, LoopType::Yoyo);
    }
    manager->Step(kFrame, kFrame);
    for (auto _ : state) manager->Step(kFrame, kFrame);
    if (manager->PlayingCount() != kTweens) state.SkipWithError("tweens stopped running");
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStep_1000NodeMoves)->Unit(benchmark::kMicrosecond);

// A mix like a busy screen: moves, rotate-bys, punches, float setters and pending delayed calls.
void BM_TweenStep_1000Mixed(benchmark::State& state) {
    Runtime runtime;
    auto* manager = runtime.AddSystem<TweenManager>();
    std::vector<float> sink(kTweens / 5);
    for (int i = 0; i < kTweens / 5; ++i) {
        Node* n = runtime.GetScene().CreateNode("n");
        Tweens::Move(n, {1.f, 2.f, 3.f}, 1.f).SetLoops(-1, LoopType::Yoyo);
        Tweens::RotateBy(n, {0.f, 360.f, 0.f}, 2.f).SetEase(Ease::Linear).SetLoops(-1);
        Tweens::PunchScale(n, {0.1f, 0.1f, 0.1f}, 0.5f, 5, 1.f).SetLoops(-1);
        Tweens::Float(0.f, 1.f, 0.75f, [&sink, i](float v) { sink[i] = v; }, n).SetLoops(-1, LoopType::Yoyo);
        DelayedCall(1e6f, [] {}, n).SetIgnoreTimeScale(true);
    }
    manager->Step(kFrame, kFrame);
    for (auto _ : state) manager->Step(kFrame, kFrame);
    if (manager->PlayingCount() != kTweens) state.SkipWithError("tweens stopped running");
    state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStep_1000Mixed)->Unit(benchmark::kMicrosecond);

// The same 1,000 moves driven through whole headless frames (scene stages included).
void BM_RuntimeFrame_1000NodeMoves(benchmark::State& state) {
    Runtime runtime;
    auto* manager = runtime.AddSystem<TweenManager>();
    for (int i = 0; i < kTweens; ++i) {
        Node* n = runtime.GetScene().CreateNode("n");
        Tweens::Move(n, {static_cast<float>(i), 1.f, 0.f}, 0.5f).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) runtime.Step();
    if (manager->PlayingCount() != kTweens) state.SkipWithError("tweens stopped running");
}
BENCHMARK(BM_RuntimeFrame_1000NodeMoves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

/*
 * Times the engine core: a frame over a scene of 10,000 nodes, a frame over an empty scene for
 * comparison, and switching a subtree of 1,000 behaviours off and on. Each benchmark builds its
 * own Runtime before the timed loop, so only stepping or switching is measured.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {
// A typical per-frame behaviour: reads time and nudges its node.
class Spinner : public Behaviour {
public:
    void Update() override {
        angle += 30.f * Time::DeltaTime();
        // One subtraction is enough while a frame adds at most 360, which at 30 per second means
        // up to 12 seconds.
        if (angle > 360.f) angle -= 360.f;
        GetNode()->SetLocalPosition({0.f, angle * 0.001f, 0.f});
    }
    float angle = 0.f;
};

void buildScene(Scene& scene, int nodes, int behaviours) {
    // Wide and shallow, as level content is: 100 roots of 100 nodes in chains of 4.
    int made = 0, withBehaviour = 0;
    // Needs behaviours between 1 and nodes, or this division or the modulo below divides by zero.
    // 10000 / 2000 gives 5, so children whose running number is a multiple of 5 are picked.
    int stride = nodes / behaviours;
    while (made < nodes) {
        Node* parent = scene.CreateNode("root");
        ++made;
        for (int i = 0; i < 99 && made < nodes; ++i) {
            Node* n = parent->CreateChild("n");
            if (made % stride == 0 && withBehaviour < behaviours) {
                n->AddComponent<Spinner>();
                ++withBehaviour;
            }
            ++made;
            if (i % 4 == 3) parent = parent->Parent() ? parent->Parent() : parent;
            else parent = n;
        }
    }
}
}  // namespace

static void BM_Frame10kNodes2kBehaviours(benchmark::State& state) {
    Runtime runtime;
    buildScene(runtime.GetScene(), 10000, 2000);
    // Stepped once untimed, so work done only in the first frame stays out of the figure.
    runtime.Step();
    for (auto _ : state) runtime.Step();
    state.counters["live"] = static_cast<double>(runtime.GetScene().LiveComponentCount());
}
BENCHMARK(BM_Frame10kNodes2kBehaviours)->Unit(benchmark::kMillisecond);

static void BM_EmptyFrame(benchmark::State& state) {
    Runtime runtime;
    for (auto _ : state) runtime.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

static void BM_ActivateDeactivate1kSubtree(benchmark::State& state) {
    Runtime runtime;
    Node* root = runtime.GetScene().CreateNode("level");
    for (int i = 0; i < 1000; ++i) root->CreateChild("n")->AddComponent<Spinner>();
    // Each pass ends with the root active again, so every pass times the same pair of switches.
    for (auto _ : state) {
        root->SetActive(false);
        root->SetActive(true);
    }
}
BENCHMARK(BM_ActivateDeactivate1kSubtree)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

// A level-sized scene: a 24 x 24 floor with a dozen blocks and walls on it.
NavMeshSurface* buildLevel(Scene& scene) {
    Node* level = scene.CreateNode("level");
    level->SetActive(false);
    auto* surface = level->AddComponent<NavMeshSurface>();
    auto box = [&](glm::vec3 p, glm::vec3 size, float yaw) {
        Node* n = level->CreateChild("block");
        n->SetPosition(p);
        n->SetEulerAngles({0.f, yaw, 0.f});
        n->AddComponent<BoxCollider>()->SetSize(size);
    };
    box({0, -0.5f, 0}, {24, 1, 24}, 0.f);
    for (int i = 0; i < 12; ++i)
        box({-9.f + (i % 4) * 6.f, 0.75f, -8.f + (i / 4) * 8.f}, {2.f + (i % 3), 1.5f, 0.8f}, i * 15.f);
    level->SetActive(true);
    return surface;
}

}  // namespace

static void BM_BuildLevelNavMesh(benchmark::State& state) {
    Runtime runtime;
    NavMeshSurface* surface = buildLevel(runtime.GetScene());
    for (auto _ : state) benchmark::DoNotOptimize(surface->Build());
    state.counters["polygons"] = surface->PolygonCount();
}
BENCHMARK(BM_BuildLevelNavMesh)->Unit(benchmark::kMillisecond);

// Walking agents (50, 200 and 400), one frame of the crowd per iteration. They start in rows
// at one end of the floor and cross to the other, so they meet, queue and steer around each other.
static void BM_StepWalkingAgents(benchmark::State& state) {
    Log::SetPrinting(false);
    const int count = static_cast<int>(state.range(0));
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    buildLevel(scene);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < count; ++i) {
        Node* n = scene.CreateNode("walker");
        n->SetPosition({-10.f + (i % 20) * 1.1f, 0.f, -11.f + (i / 20) * 0.45f});
        agents.push_back(n->AddComponent<NavMeshAgent>());
    }
    NavigationSystem* nav = NavigationSystem::Current();
    nav->Step(0.f);
    int frame = 0;
    for (auto _ : state) {
        // Keep them walking: fresh far destinations every few seconds of simulated time.
        if (frame % 240 == 0) {
            state.PauseTiming();
            for (int i = 0; i < count; ++i) {
                float side = (frame / 240) % 2 ? -1.f : 1.f;
                agents[i]->SetDestination({-10.f + ((i * 7) % 20) * 1.1f, 0.f, side * 11.f});
            }
            state.ResumeTiming();
        }
        nav->Step(1.f / 60.f);
        ++frame;
    }
    state.counters["agents"] = count;
}
BENCHMARK(BM_StepWalkingAgents)->Arg(50)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

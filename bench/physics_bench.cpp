/*
 * Times ray queries against 200 colliders, once for the closest hit and once for the full list of
 * hits. Each benchmark builds its own runtime and scene before the timed loop, then fires 1,000
 * downward rays per iteration. The Physics calls take no scene argument, so the local runtime has
 * to stay alive through the loop. The summed hits go to DoNotOptimize, which keeps the queries
 * from being dropped as unused.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

// 1,000 downward ray casts over a 20 x 10 grid of 200 colliders (boxes and spheres).
static void BM_Raycast1000Against200Colliders(benchmark::State& state) {
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    for (int i = 0; i < 200; ++i) {
        Node* n = scene.CreateNode("c");
        n->SetPosition({(i % 20) * 1.5f, 0.f, (i / 20) * 1.5f});
        n->SetLayer(i % 4);
        if (i % 2) n->AddComponent<BoxCollider>();
        else n->AddComponent<SphereCollider>();
    }
    std::vector<Ray> rays;
    // Ray 41 starts at x 0.75, z 0.6; rays with odd i fall midway between collider columns.
    for (int i = 0; i < 1000; ++i)
        rays.push_back(Ray{{(i % 40) * 0.75f, 10.f, (i / 40) * 0.6f}, {0.f, -1.f, 0.f}});
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : rays) {
            RaycastHit hit;
            hits += Physics::Raycast(r, hit, 40.f) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_Raycast1000Against200Colliders)->Unit(benchmark::kMillisecond);

// The pointer-up query: every hit along 1,000 rays.
static void BM_RaycastAll1000Against200Colliders(benchmark::State& state) {
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    for (int i = 0; i < 200; ++i) {
        Node* n = scene.CreateNode("c");
        // Heights cycle through 0, 0.5 and 1.
        n->SetPosition({(i % 20) * 1.5f, (i % 3) * 0.5f, (i / 20) * 1.5f});
        n->AddComponent<BoxCollider>()->SetSize({1.4f, 1.f, 1.4f});
    }
    std::size_t hits = 0;
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i)
            hits += Physics::RaycastAll(Ray{{(i % 40) * 0.75f, 10.f, (i / 40) * 0.6f}, {0.f, -1.f, 0.f}}, 40.f).size();
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastAll1000Against200Colliders)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "game/levels/item_box/ItemSpawner.h"
#include "tests/game/levels/item_box/ItemBoxTestWorld.h"

namespace {

using GameplayLogic::Matching::ItemBoxMatching::ItemSpawner;

// Spawn points lie within the square root of the radius setting, all around the spawner (above
// and below it too), and fill that ball rather than crowding its centre or its rim.
TEST(ItemBoxSpawnerTest, PointsLieWithinTheSquareRootOfTheRadius) {
    struct Case {
        float radius;
        float reach;
    };
    tt_test::ItemBoxTestWorld w;
    engine::Random::Seed(77);
    engine::Node* node = w.Scene().CreateNode("Spawner");
    node->SetPosition({1.f, 2.f, -3.f});
    auto* spawner = node->AddComponent<ItemSpawner>();
    for (const Case& c : {Case{4.f, 2.f}, Case{2.25f, 1.5f}, Case{1.f, 1.f}}) {
        spawner->SetRadius(c.radius);
        float farthest = 0.f;
        int inner = 0, below = 0;
        const int n = 600;
        for (int i = 0; i < n; ++i) {
            glm::vec3 offset = spawner->getRandomPoint() - node->Position();
            float d = glm::length(offset);
            farthest = std::max(farthest, d);
            if (d < c.reach * 0.5f) ++inner;
            if (offset.y < 0.f) ++below;
        }
        EXPECT_LE(farthest, c.reach + 1e-4f) << c.radius;
        EXPECT_GT(farthest, c.reach * 0.95f) << c.radius;
        // The square root of a uniform draw puts a quarter of the points within half the reach.
        EXPECT_NEAR(inner / float(n), 0.25f, 0.06f) << c.radius;
        EXPECT_NEAR(below / float(n), 0.5f, 0.08f) << c.radius;
    }
}

}  // namespace

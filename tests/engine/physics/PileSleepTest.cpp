#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Unit boxes at rest on a floor whose top is at y = 0.
class PileSleepTest : public ::testing::Test {
protected:
    Runtime runtime;
    Scene& scene = runtime.GetScene();

    void SetUp() override {
        Node* floor = scene.CreateNode("floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    }
    Rigidbody* box(glm::vec3 position) {
        Node* n = scene.CreateNode("box");
        n->SetPosition(position);
        n->AddComponent<BoxCollider>();
        return n->AddComponent<Rigidbody>();
    }
    void seconds(float s) { runtime.RunFrames(static_cast<int>(s * 60.f + 0.5f)); }
    static int sleepingCount(const std::vector<Rigidbody*>& bodies) {
        int n = 0;
        for (Rigidbody* b : bodies) n += b->IsSleeping() ? 1 : 0;
        return n;
    }

    // A walled tray on the floor (inner half width `half`, walls 1 m high) and a heap of mixed
    // boxes, balls and sticks dropped into it in layers, turned every way: a heap as a level
    // makes one, with bodies wedged, leaning and rolling, not a neat stack.
    std::vector<Rigidbody*> trayWithHeap(int count, float half) {
        for (float side : {-1.f, 1.f}) {
            wall({side * (half + 0.1f), 0.5f, 0}, {0.2f, 1, 2 * half + 0.4f});
            wall({0, 0.5f, side * (half + 0.1f)}, {2 * half + 0.4f, 1, 0.2f});
        }
        std::vector<Rigidbody*> heap;
        const float cell = 0.6f;
        const int across = static_cast<int>(2 * half / cell);
        for (int i = 0; i < count; ++i) {
            const int layer = i / (across * across), k = i % (across * across);
            Node* n = scene.CreateNode("item");
            n->SetPosition({-half + cell * (0.5f + k % across) + 0.05f * random(), 0.4f + layer * cell,
                            -half + cell * (0.5f + k / across)});
            n->SetRotation(glm::quat(glm::vec3(3 * random(), 3 * random(), 3 * random())));
            if (i % 3 == 0) n->AddComponent<BoxCollider>()->SetSize({0.5f, 0.3f, 0.4f});
            else if (i % 3 == 1) n->AddComponent<SphereCollider>()->SetRadius(0.22f);
            else {
                auto* stick = n->AddComponent<CapsuleCollider>();
                stick->SetRadius(0.12f);
                stick->SetHeight(0.6f);
            }
            heap.push_back(n->AddComponent<Rigidbody>());
        }
        return heap;
    }
    void wall(glm::vec3 position, glm::vec3 size) {
        Node* n = scene.CreateNode("wall");
        n->SetPosition(position);
        n->AddComponent<BoxCollider>()->SetSize(size);
    }
    // The same numbers on every run and machine (0..1).
    float random() {
        m_seed = m_seed * 1664525u + 1013904223u;
        return static_cast<float>(m_seed >> 8) / 16777216.f;
    }
    // Bodies of `bodies` awake more than `radius` from `centre`.
    static int awakeFartherThan(const std::vector<Rigidbody*>& bodies, glm::vec3 centre, float radius) {
        int n = 0;
        for (Rigidbody* b : bodies) n += !b->IsSleeping() && glm::distance(b->GetNode()->Position(), centre) > radius ? 1 : 0;
        return n;
    }

private:
    unsigned m_seed = 12345u;
};

// Heaps of a size a level has, with the tray they fill to about its rim.
struct HeapCase {
    int bodies;
    float trayHalfWidth;
};
class HeapSleepTest : public PileSleepTest, public ::testing::WithParamInterface<HeapCase> {};

}  // namespace

TEST_F(PileSleepTest, ADropOnOneEndOfARowWakesWhatItHitsNotTheWholeRow) {
    std::vector<Rigidbody*> row;
    for (int i = 0; i < 8; ++i) row.push_back(box({i * 1.0f, 0.5f, 0}));
    seconds(3.f);
    ASSERT_EQ(sleepingCount(row), 8);

    Rigidbody* dropped = box({0, 2.5f, 0});
    seconds(0.6f);
    EXPECT_FALSE(row[0]->IsSleeping()) << "the box it landed on";
    for (int i = 3; i < 8; ++i) EXPECT_TRUE(row[i]->IsSleeping()) << "box " << i << " far from the drop";
    seconds(3.f);
    EXPECT_NEAR(dropped->GetNode()->Position().y, 1.5f, 0.03f);
    EXPECT_EQ(sleepingCount(row), 8);
}

TEST_F(PileSleepTest, ASleepingBoxHoldsAGentlyPlacedOneWithoutLettingItSink) {
    Rigidbody* base = box({0, 0.5f, 0});
    seconds(3.f);
    ASSERT_TRUE(base->IsSleeping());
    // Set down two millimetres above the base: it arrives too slowly to wake it.
    Rigidbody* top = box({0, 1.502f, 0});
    for (int frame = 0; frame < 120; ++frame) {
        runtime.Step();
        ASSERT_TRUE(base->IsSleeping()) << "frame " << frame;
        ASSERT_GT(top->GetNode()->Position().y, 1.49f) << "frame " << frame;
    }
    EXPECT_NEAR(top->GetNode()->Position().y, 1.5f, 0.01f);
    EXPECT_NEAR(base->GetNode()->Position().y, 0.5f, 0.01f);
}

TEST_F(PileSleepTest, CarryingAwayTheBoxUnderASleepingOneLetsItFall) {
    Rigidbody* base = box({0, 0.5f, 0});
    Rigidbody* top = box({0, 1.5f, 0});
    seconds(3.f);
    ASSERT_TRUE(base->IsSleeping());
    ASSERT_TRUE(top->IsSleeping());
    // A finger lifts the base out sideways, as the game lifts an item out of the heap.
    base->SetIsKinematic(true);
    for (int frame = 1; frame <= 30; ++frame) {
        base->MovePosition({frame * 0.1f, 0.5f, 0});
        runtime.Step();
    }
    seconds(2.f);
    EXPECT_NEAR(top->GetNode()->Position().y, 0.5f, 0.05f);
}

TEST_F(PileSleepTest, AHeapAtRestSimulatesNothingUntilTouched) {
    std::vector<Rigidbody*> heap;
    for (int layer = 0; layer < 3; ++layer)
        for (int i = 0; i < 9; ++i) heap.push_back(box({(i % 3) * 1.0f, 0.5f + layer, (i / 3) * 1.0f}));
    seconds(4.f);
    ASSERT_EQ(sleepingCount(heap), static_cast<int>(heap.size()));
    EXPECT_EQ(PhysicsWorld::Current()->AwakeBodyCount(), 0u);
    // A box dropped on one corner of the top layer wakes a few boxes, not the heap.
    box({0, 4.5f, 0});
    seconds(0.5f);
    EXPECT_LE(PhysicsWorld::Current()->AwakeBodyCount(), 8u);
    EXPECT_GE(sleepingCount(heap), 20);
}

// In a big heap some body is always still moving (wedged, rocking on an edge, rolling). Bullet
// keeps an island awake while any of its bodies moves, and a heap is one island: it never slept.
TEST_P(HeapSleepTest, AHeapSleepsAroundABodyThatNeverRests) {
    std::vector<Rigidbody*> heap = trayWithHeap(GetParam().bodies, GetParam().trayHalfWidth);
    Rigidbody* restless = heap[heap.size() / 2];
    int mostAwake = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        // Knocked up twice a second, for ever.
        if (frame % 30 == 0) restless->AddImpulse({0.f, 1.5f, 0.f});
        runtime.Step();
        if (frame < 60 * 8) continue;
        mostAwake = std::max(mostAwake, static_cast<int>(PhysicsWorld::Current()->AwakeBodyCount()));
        ASSERT_EQ(awakeFartherThan(heap, restless->GetNode()->Position(), 1.5f), 0) << "frame " << frame;
    }
    EXPECT_LE(mostAwake, 14) << "of " << heap.size();
}

// A finger lifts one body out of a heap at rest, as the game lifts an item (it stops being
// simulated and its node follows the finger), and carries it away: what lay on it falls into the
// gap, the rest of the heap sleeps on, and the heap is asleep again soon after.
TEST_P(HeapSleepTest, AHeapSettlesAndALiftedBodyWakesOnlyItsNeighbours) {
    std::vector<Rigidbody*> heap = trayWithHeap(GetParam().bodies, GetParam().trayHalfWidth);
    seconds(12.f);
    ASSERT_EQ(PhysicsWorld::Current()->AwakeBodyCount(), 0u);
    // The highest body near the middle of the tray with another one lying on it (one a finger
    // can reach, as good as any other).
    Rigidbody* lifted = nullptr;
    Rigidbody* above = nullptr;
    for (Rigidbody* b : heap) {
        const glm::vec3 p = b->GetNode()->Position();
        if (glm::length(glm::vec2(p.x, p.z)) > 1.f || (lifted && p.y <= lifted->GetNode()->Position().y)) continue;
        for (Rigidbody* o : heap) {
            const glm::vec3 q = o->GetNode()->Position();
            if (q.y > p.y + 0.15f && q.y < p.y + 0.6f && glm::length(glm::vec2(q.x - p.x, q.z - p.z)) < 0.25f) {
                lifted = b;
                above = o;
            }
        }
    }
    ASSERT_NE(lifted, nullptr);
    const glm::vec3 from = lifted->GetNode()->Position();
    bool aboveWoke = false;
    heap.erase(std::find(heap.begin(), heap.end(), lifted));
    lifted->SetIsKinematic(true);
    lifted->AttachedCollider()->SetIsTrigger(true);
    int mostAwake = 0;
    for (int frame = 1; frame <= 60 * 4; ++frame) {
        // Up out of the heap at once, then away over it.
        if (frame <= 30) lifted->GetNode()->SetPosition(from + glm::vec3(0.1f * frame, 2.5f, 0.f));
        runtime.Step();
        mostAwake = std::max(mostAwake, static_cast<int>(PhysicsWorld::Current()->AwakeBodyCount()));
        aboveWoke = aboveWoke || !above->IsSleeping();
        ASSERT_EQ(awakeFartherThan(heap, from, 2.f), 0) << "frame " << frame;
    }
    EXPECT_TRUE(aboveWoke) << "the body that lay on the lifted one";
    EXPECT_LE(mostAwake, static_cast<int>(heap.size()) / 3) << "of " << heap.size();
    EXPECT_EQ(PhysicsWorld::Current()->AwakeBodyCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Heaps, HeapSleepTest,
                         ::testing::Values(HeapCase{60, 1.5f}, HeapCase{160, 2.f}),
                         [](const auto& info) { return std::to_string(info.param.bodies) + "Bodies"; });

// Whatever takes a body out of the heap's physics (a finger making it a trigger, switching its
// collider off, hiding its node) leaves nothing under what slept on it: that must fall.
struct SupportGone {
    const char* name;
    void (*take)(Rigidbody* base);
};
class SupportGoneTest : public PileSleepTest, public ::testing::WithParamInterface<SupportGone> {};

TEST_P(SupportGoneTest, WhatSleptOnABodyTakenOutOfPhysicsFalls) {
    Rigidbody* base = box({0, 0.5f, 0});
    Rigidbody* top = box({0, 1.5f, 0});
    seconds(3.f);
    ASSERT_TRUE(top->IsSleeping());
    GetParam().take(base);
    seconds(1.5f);
    EXPECT_NEAR(top->GetNode()->Position().y, 0.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SupportGoneTest,
    ::testing::Values(SupportGone{"BecomesATrigger", [](Rigidbody* b) { b->AttachedCollider()->SetIsTrigger(true); }},
                      SupportGone{"LiftedAsAFingerLiftsAnItem",
                                  [](Rigidbody* b) {
                                      b->SetIsKinematic(true);
                                      b->SetUseGravity(false);
                                      b->AttachedCollider()->SetIsTrigger(true);
                                  }},
                      SupportGone{"ColliderSwitchedOff", [](Rigidbody* b) { b->AttachedCollider()->SetEnabled(false); }},
                      SupportGone{"NodeHidden", [](Rigidbody* b) { b->GetNode()->SetActive(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

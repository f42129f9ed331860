#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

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
};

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

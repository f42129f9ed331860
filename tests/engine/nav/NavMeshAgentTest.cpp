#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// A 20 x 20 floor (top at y = 0) with a 12-wide wall across the middle at z = 0.
class NavMeshAgentTest : public ::testing::Test {
protected:
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    Node* level = nullptr;
    NavMeshSurface* surface = nullptr;

    void SetUp() override {
        level = scene.CreateNode("level");
        level->SetActive(false);
        surface = level->AddComponent<NavMeshSurface>();
        addBox("floor", {0, -0.5f, 0}, {20, 1, 20});
        addBox("wall", {0, 1, 0}, {12, 2, 1});
    }
    Node* addBox(const char* name, glm::vec3 position, glm::vec3 size) {
        Node* n = level->CreateChild(name);
        n->SetPosition(position);
        n->AddComponent<BoxCollider>()->SetSize(size);
        return n;
    }
    NavMeshAgent* agent(glm::vec3 position) {
        Node* n = level->CreateChild("walker");
        n->SetPosition(position);
        return n->AddComponent<NavMeshAgent>();
    }
    static bool insideWall(const glm::vec3& p, float radius) {
        return std::abs(p.x) < 6.f + radius * 0.5f && std::abs(p.z) < 0.5f + radius * 0.5f;
    }
};

}  // namespace

TEST_F(NavMeshAgentTest, SurfaceBakesOnActivationFromTheCollidersUnderIt) {
    EXPECT_FALSE(surface->IsBuilt());
    level->SetActive(true);
    // The bake waits for the frame's activations (children enable after their parent).
    EXPECT_TRUE(surface->NeedsBuild());
    runtime.Step();
    ASSERT_TRUE(surface->IsBuilt());
    EXPECT_GT(surface->PolygonCount(), 0);
    // Around the wall, not through it: at least twice the slant to the wall's end.
    float length = surface->PathLength({0, 0, -5}, {0, 0, 5});
    EXPECT_GT(length, 2.f * std::sqrt(6.f * 6.f + 5.f * 5.f));
    EXPECT_LT(length, 22.f);
    glm::vec3 onMesh;
    EXPECT_TRUE(surface->SamplePosition({3, 0.5f, 3}, onMesh));
    EXPECT_NEAR(onMesh.y, 0.f, 0.15f);
    EXPECT_FALSE(surface->SamplePosition({50, 0, 50}, onMesh));
}

TEST_F(NavMeshAgentTest, AgentWalksAroundTheWallAndArrivesWithinItsSpeedBound) {
    NavMeshAgent* walker = agent({0, 0, -5});
    walker->SetSpeed(4.f);
    level->SetActive(true);
    glm::vec3 target(0, 0, 5);
    ASSERT_TRUE(walker->SetDestination(target));  // waits for this frame's bake
    EXPECT_TRUE(walker->HasPath());
    runtime.Step();
    EXPECT_TRUE(walker->IsOnNavMesh());
    float pathLength = surface->PathLength({0, 0, -5}, target);
    ASSERT_GT(pathLength, 0.f);
    EXPECT_NEAR(walker->RemainingDistance(), pathLength, 1.f);

    Node* n = walker->GetNode();
    // Path length over speed, plus time to speed up and slow down at the corners.
    const int frameBound = static_cast<int>((pathLength / walker->Speed() * 1.5f + 1.f) * 60.f);
    int frames = 0;
    bool touchedWall = false;
    float fastest = 0.f;
    while (walker->HasPath() && frames < frameBound) {
        runtime.Step();
        ++frames;
        touchedWall |= insideWall(n->Position(), walker->Radius());
        fastest = std::max(fastest, glm::length(walker->Velocity()));
    }
    EXPECT_LT(frames, frameBound);
    EXPECT_FALSE(touchedWall);
    EXPECT_LE(fastest, walker->Speed() + 1e-3f);
    EXPECT_LT(glm::distance(n->Position(), target), 0.3f);
    EXPECT_FLOAT_EQ(walker->RemainingDistance(), 0.f);
    // It faces the way it last moved: the final approach heads away from the wall (+Z).
    EXPECT_GT(n->Forward().z, 0.f);
}

TEST_F(NavMeshAgentTest, ScaledTimeSlowsTheWalk) {
    NavMeshAgent* a = agent({-8, 0, -5});
    level->SetActive(true);
    runtime.Step();
    a->SetDestination({-8, 0, 8});
    Time::SetTimeScale(0.f);
    runtime.RunFrames(30);
    EXPECT_NEAR(a->GetNode()->Position().z, -5.f, 1e-3f);
    Time::SetTimeScale(1.f);
    runtime.RunFrames(30);
    EXPECT_GT(a->GetNode()->Position().z, -4.5f);
}

TEST_F(NavMeshAgentTest, DisablingStopsWhereItIsAndEnablingPlacesItOnTheMeshAgain) {
    NavMeshAgent* a = agent({-8, 0, -8});
    level->SetActive(true);
    runtime.Step();
    a->SetDestination({-8, 0, 8});
    runtime.RunFrames(60);
    Node* n = a->GetNode();
    glm::vec3 stoppedAt = n->Position();
    EXPECT_GT(stoppedAt.z, -7.f);
    a->SetEnabled(false);
    EXPECT_FALSE(a->HasPath());
    runtime.RunFrames(30);
    EXPECT_EQ(n->Position(), stoppedAt);
    Log::Capture capture;
    EXPECT_FALSE(a->SetDestination({8, 0, 8}));
    EXPECT_TRUE(capture.Contains("NavMeshAgent on walker: SetDestination needs an enabled agent", LogLevel::Warning));

    // Carried elsewhere (a little above the floor) and enabled again: it stands on the floor there.
    n->SetPosition({7, 0.8f, 7});
    a->SetEnabled(true);
    EXPECT_TRUE(a->IsOnNavMesh());
    EXPECT_NEAR(n->Position().y, 0.f, 0.15f);
    EXPECT_NEAR(n->Position().x, 7.f, 1e-3f);
    EXPECT_TRUE(a->SetDestination({7, 0, 3}));
    runtime.RunFrames(180);
    EXPECT_LT(glm::distance(n->Position(), glm::vec3(7, 0, 3)), 0.3f);
}

TEST_F(NavMeshAgentTest, StoppedAgentsHoldAndStoppingDistanceEndsEarly) {
    NavMeshAgent* a = agent({-7, 0, -7});
    NavMeshAgent* b = agent({8, 0, -8});
    b->SetStoppingDistance(3.f);
    level->SetActive(true);
    runtime.Step();
    glm::vec3 start = a->GetNode()->Position();
    a->SetDestination({-8, 0, 8});
    b->SetDestination({8, 0, 8});
    a->SetIsStopped(true);
    runtime.RunFrames(300);
    EXPECT_LT(glm::distance(a->GetNode()->Position(), start), 0.01f);
    EXPECT_TRUE(a->HasPath());
    float left = glm::distance(b->GetNode()->Position(), glm::vec3(8, 0, 8));
    EXPECT_GT(left, 2.f);
    EXPECT_LT(left, 3.5f);
    EXPECT_FALSE(b->HasPath());
    a->SetIsStopped(false);
    runtime.RunFrames(300);
    EXPECT_LT(glm::distance(a->GetNode()->Position(), glm::vec3(-8, 0, 8)), 0.3f);
}

TEST_F(NavMeshAgentTest, WarpAndOutsideMovesPutTheAgentWhereTheNodeIs) {
    NavMeshAgent* a = agent({-8, 0, -8});
    level->SetActive(true);
    runtime.Step();
    EXPECT_TRUE(a->Warp({5, 0, 5}));
    EXPECT_NEAR(a->GetNode()->Position().x, 5.f, 1e-3f);
    EXPECT_FALSE(a->Warp({60, 0, 60}));
    // A tween or a drag moving the node while the agent is on: the walk starts from there.
    a->GetNode()->SetPosition({-5, 0, 5});
    a->SetDestination({-5, 0, 8});
    runtime.RunFrames(120);
    EXPECT_LT(glm::distance(a->GetNode()->Position(), glm::vec3(-5, 0, 8)), 0.3f);
}

TEST_F(NavMeshAgentTest, BodiesAndOtherLayersAreNotBaked) {
    // A dynamic crate and a box on another layer standing in the gap must not block it.
    Node* crate = addBox("crate", {8, 1, 0}, {4, 2, 1});
    crate->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Node* marker = addBox("marker", {-8, 1, 0}, {4, 2, 1});
    marker->SetLayer(5);
    level->SetActive(true);
    runtime.Step();
    glm::vec3 onMesh;
    EXPECT_TRUE(surface->SamplePosition({8, 0, 0}, onMesh, 0.1f));
    EXPECT_TRUE(surface->SamplePosition({-8, 0, 0}, onMesh, 0.1f));
    bool gap = surface->SamplePosition({0, 0, 0}, onMesh, 0.1f);
    EXPECT_FALSE(gap && onMesh.y < 0.5f) << onMesh.x << " " << onMesh.y << " " << onMesh.z;
}

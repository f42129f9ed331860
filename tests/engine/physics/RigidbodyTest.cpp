/*
 * Builds small scenes of floors and cubes, runs the simulation for a given time and checks where
 * the bodies end up. `ground` and `cube` make the usual pieces and `seconds` advances the runtime,
 * so nothing moves between those calls unless a test moves it. Simulated results are compared with
 * a tolerance or a generous bound, while bodies the simulation must leave alone, such as kinematic
 * or sleeping ones, are mostly compared exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

class RigidbodyTest : public ::testing::Test {
protected:
    Runtime runtime;
    Scene& scene = runtime.GetScene();

    // A 20 x 1 x 20 floor whose top is at y = 0.
    Node* ground(int layer = 0) {
        Node* n = scene.CreateNode("ground");
        n->SetLayer(layer);
        n->SetPosition({0, -0.5f, 0});
        n->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        return n;
    }
    // One unit on each side, so a cube resting on the ground has its centre at y = 0.5, the height
    // the landing tests look for.
    Rigidbody* cube(glm::vec3 position, int layer = 0) {
        Node* n = scene.CreateNode("cube");
        n->SetLayer(layer);
        n->SetPosition(position);
        n->AddComponent<BoxCollider>();
        return n->AddComponent<Rigidbody>();
    }
    // Counts 60 frames to the second. The cast cuts off the fraction, so the added half rounds to
    // the nearest frame and a product just under a whole number loses none.
    void seconds(float s) { runtime.RunFrames(static_cast<int>(s * 60.f + 0.5f)); }
};

}  // namespace

TEST_F(RigidbodyTest, DynamicBodyFallsAndRestsOnTheGround) {
    ground();
    Rigidbody* body = cube({0, 3, 0});
    Node* n = body->GetNode();
    seconds(0.25f);
    EXPECT_LT(n->Position().y, 3.f - 0.2f);  // about g t^2 / 2 = 0.3
    EXPECT_LT(body->Velocity().y, -1.f);
    // The fall of 2.5 m takes about 0.7 s, and the rest of the time lets the cube settle.
    seconds(3.f);
    EXPECT_NEAR(n->Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(body->Velocity()), 0.f, 0.05f);
    // The resting cube is where rays find it.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 10, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.GetRigidbody(), body);
    EXPECT_NEAR(hit.point.y, 1.f, 0.06f);
}

TEST_F(RigidbodyTest, BodyMadeKinematicStopsFallingAndFollowsItsNode) {
    Rigidbody* body = cube({0, 10, 0});
    seconds(0.5f);
    float y = body->GetNode()->Position().y;
    EXPECT_LT(y, 9.f);
    body->SetIsKinematic(true);
    seconds(1.f);
    EXPECT_FLOAT_EQ(body->GetNode()->Position().y, y);
    EXPECT_EQ(body->Velocity(), glm::vec3(0.f));
    body->GetNode()->SetPosition({4, 4, 4});
    seconds(0.1f);
    EXPECT_EQ(body->GetNode()->Position(), glm::vec3(4, 4, 4));
    // Dynamic again: it falls from rest where the node stands.
    body->SetIsKinematic(false);
    // From rest, 0.2 s of falling costs about 0.2 m, so it stays above 3.7. Had it kept the speed
    // of nearly 5 m/s from its first fall, it would drop about 1 m further.
    seconds(0.2f);
    EXPECT_LT(body->GetNode()->Position().y, 4.f);
    EXPECT_GT(body->GetNode()->Position().y, 3.7f);
}

TEST_F(RigidbodyTest, TriggersDoNotPushBodiesButSolidsDo) {
    Node* g = ground();
    g->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Rigidbody* body = cube({0, 2, 0});
    seconds(1.5f);
    EXPECT_LT(body->GetNode()->Position().y, -1.f);

    // A dynamic trigger falls through a solid floor too.
    Node* solid = scene.CreateNode("solid");
    solid->SetPosition({30, -0.5f, 0});
    solid->AddComponent<BoxCollider>()->SetSize({5, 1, 5});
    Rigidbody* ghost = cube({30, 2, 0});
    ghost->GetNode()->GetComponent<BoxCollider>()->SetIsTrigger(true);
    // The solid floor spans x 27.5 to 32.5, so both cubes are over it, and 1.5 apart they do not
    // touch. The rock landing proves the floor is solid where the ghost falls through.
    Rigidbody* rock = cube({31.5f, 2, 0});
    seconds(1.5f);
    EXPECT_LT(ghost->GetNode()->Position().y, -1.f);
    EXPECT_NEAR(rock->GetNode()->Position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, GravityFlagConstraintsAndLayerMatrix) {
    ground(9);
    Rigidbody* floating = cube({-6, 2, 0});
    floating->SetUseGravity(false);
    Rigidbody* frozen = cube({-3, 2, 0});
    frozen->SetConstraints(RigidbodyConstraints::FreezePositionY);
    Physics::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8): the pair has no order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Rigidbody* passing = cube({3, 2, 0}, 8);
    // Layer 7 is not in the ignored pair, so this cube must still land on the layer 9 floor that
    // the other one falls through.
    Rigidbody* landing = cube({6, 2, 0}, 7);
    seconds(2.f);
    EXPECT_FLOAT_EQ(floating->GetNode()->Position().y, 2.f);
    EXPECT_NEAR(frozen->GetNode()->Position().y, 2.f, 1e-4f);
    EXPECT_LT(passing->GetNode()->Position().y, -5.f);
    EXPECT_NEAR(landing->GetNode()->Position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, ImpulsesVelocitiesAndDrag) {
    Rigidbody* a = cube({0, 0, 0});
    Rigidbody* b = cube({0, 0, 10});
    for (Rigidbody* r : {a, b}) r->SetUseGravity(false);
    // Drag 5 makes the speed fade roughly as e^(-5t): from 2 m/s, under 0.02 is left after a
    // second, and the way covered tends to 2 / 5 = 0.4 m, the middle of the bounds below.
    b->SetDrag(5.f);
    // Set before the impulse, whose change of speed is divided by the mass.
    a->SetMass(2.f);
    a->AddImpulse({4, 0, 0});  // 2 m/s for a body of 2 kg
    b->SetVelocity({2, 0, 0});
    seconds(1.f);
    EXPECT_NEAR(a->Velocity().x, 2.f, 1e-3f);
    EXPECT_NEAR(a->GetNode()->Position().x, 2.f, 0.05f);
    EXPECT_LT(b->Velocity().x, 0.1f);
    EXPECT_GT(b->GetNode()->Position().x, 0.2f);
    EXPECT_LT(b->GetNode()->Position().x, 0.6f);
}

TEST_F(RigidbodyTest, SleepWakeAndMovePosition) {
    ground();
    Rigidbody* body = cube({0, 3, 0});
    // Put to sleep in mid-air with nothing under it: gravity must not move it until `WakeUp`.
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    seconds(0.5f);
    EXPECT_FLOAT_EQ(body->GetNode()->Position().y, 3.f);
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
    seconds(0.5f);
    EXPECT_LT(body->GetNode()->Position().y, 3.f);

    Rigidbody* mover = cube({5, 3, 0});
    mover->SetIsKinematic(true);
    // Only a request: the node stays put until a fixed step carries it out, so the step below is
    // given exactly one fixed interval.
    mover->MovePosition({5, 6, 0});
    EXPECT_EQ(mover->GetNode()->Position(), glm::vec3(5, 3, 0));
    runtime.Step(Time::kFixedDeltaTime);
    EXPECT_EQ(mover->GetNode()->Position(), glm::vec3(5, 6, 0));
}

TEST_F(RigidbodyTest, DisablingTheRigidbodyLeavesAStaticCollider) {
    Rigidbody* body = cube({0, 5, 0});
    body->SetEnabled(false);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(body->GetNode()->Position().y, 5.f);
    // While disabled the body lets go of its collider, and it must have it back as soon as it is
    // enabled, before any step.
    EXPECT_EQ(body->AttachedCollider(), nullptr);
    body->SetEnabled(true);
    EXPECT_NE(body->AttachedCollider(), nullptr);
    seconds(0.5f);
    EXPECT_LT(body->GetNode()->Position().y, 5.f);
}

TEST_F(RigidbodyTest, StaticSupportMovedAwayWakesTheBodyOnIt) {
    Node* g = ground();
    Rigidbody* body = cube({0, 0.5f, 0});
    seconds(3.f);
    // Without this the test would prove nothing, since a body still awake falls by itself once the
    // floor is gone.
    ASSERT_TRUE(body->IsSleeping());
    // The floor now spans z 40 to 60. Nothing touches the cube directly, so moving the support
    // alone has to wake it.
    g->SetPosition({0, -0.5f, 50});
    seconds(0.5f);
    EXPECT_LT(body->GetNode()->Position().y, 0.f);
}

TEST_F(RigidbodyTest, DynamicMeshBodyUsesItsHullAndLandsOnAStaticMesh) {
    // A static floor of two triangles facing up, 10 x 10 at y = 0.
    Node* floor = scene.CreateNode("floor");
    // The index order makes both triangles face up, towards the falling item.
    floor->AddComponent<MeshCollider>()->SetTriangles({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                                       {0, 2, 1, 0, 3, 2});
    Node* item = scene.CreateNode("item");
    item->SetPosition({0, 2, 0});
    auto* shape = item->AddComponent<MeshCollider>();
    MeshParams params;
    params.size = {1, 1, 1};
    Mesh cubeMesh(params);
    shape->SetMesh(&cubeMesh);
    // Makes the mesh item dynamic. Bullet does not collide two concave triangle meshes with each
    // other, so the moving one needs a convex shape to land on this floor.
    item->AddComponent<Rigidbody>();
    seconds(3.f);
    EXPECT_NEAR(item->Position().y, 0.5f, 0.06f);
}

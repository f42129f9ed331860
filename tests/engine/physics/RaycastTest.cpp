/*
 * Places colliders in a scene and casts rays at them through the static `Physics` calls, then
 * compares what the ray reports with positions worked out by hand. Nearly all rays come from
 * `alongZ`, which starts at z = -10 with a unit direction, so an expected distance is the z of the
 * face struck plus 10. GoogleTest builds a new fixture for each test, so each starts with its own
 * `Runtime` and no colliders left from the one before. Most tests change the scene and cast again
 * with no step between, which requires queries to see changes at once rather than after the next
 * simulation step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

class RaycastTest : public ::testing::Test {
protected:
    Runtime runtime;
    // Bound from `runtime`, so it has to be declared after it: members are initialised in
    // declaration order, and the other way round would call `GetScene` on an object not yet built.
    Scene& scene = runtime.GetScene();

    // With the default size the box reaches 0.5 to each side of its position: one placed at z = 0
    // is met at z = -0.5, which is distance 9.5 for `alongZ`.
    BoxCollider* box(const char* name, glm::vec3 position, int layer = 0, glm::vec3 size = glm::vec3(1.f)) {
        Node* n = scene.CreateNode(name);
        n->SetLayer(layer);
        n->SetPosition(position);
        auto* c = n->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    }
    // A ray along +Z from z = -10 through x, y.
    static Ray alongZ(float x = 0.f, float y = 0.f) { return Ray{{x, y, -10.f}, {0.f, 0.f, 1.f}}; }
};

}  // namespace

TEST_F(RaycastTest, NearestHitReportsColliderNodePointNormalAndDistance) {
    BoxCollider* nearBox = box("near", {0, 0, 0});
    box("far", {0, 0, 5});
    RaycastHit hit;
    // Off the axis on purpose: a hit that reported the box's centre instead of the point struck
    // would give x = 0, not 0.2. The far box's face is at distance 14.5, so 9.5 also proves the
    // nearer one won.
    ASSERT_TRUE(Physics::Raycast(alongZ(0.2f, 0.1f), hit));
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_EQ(hit.GetNode(), nearBox->GetNode());
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 0.2f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST_F(RaycastTest, NearestHitRespectsLayerMaskAndDistance) {
    box("layer3", {0, 0, 0}, 3);
    box("layer5", {0, 0, 5}, 5);
    // The distance limits sit 0.1 to either side of a face: 9.4 and 9.6 around layer3's at 9.5,
    // 14.4 and 14.6 around layer5's. The `1u << 5` rows also show that a masked-out box in front
    // does not block the ray.
    struct Case {
        std::uint32_t mask;
        float maxDistance;
        const char* expected;  // null: no hit
    } cases[] = {
        {Physics::kAllLayers, Physics::kInfinity, "layer3"},
        {1u << 5, Physics::kInfinity, "layer5"},
        {1u << 5, 14.4f, nullptr},  // layer5's face is at 14.5
        {1u << 5, 14.6f, "layer5"},
        {1u << 3, 9.4f, nullptr},
        {1u << 3, 9.6f, "layer3"},
        {1u << 4, Physics::kInfinity, nullptr},
        {(1u << 3) | (1u << 5), 20.f, "layer3"},
    };
    for (const Case& c : cases) {
        // A failed ASSERT leaves the whole test, not just this round of the loop, so the trace is
        // what tells which row failed.
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " distance " << c.maxDistance);
        RaycastHit hit;
        bool found = Physics::Raycast(alongZ(), hit, c.maxDistance, c.mask);
        ASSERT_EQ(found, c.expected != nullptr);
        // `expected` is null in the rows without a hit, and `hit` then holds no node to ask for
        // its name.
        if (found) {
            EXPECT_EQ(hit.GetNode()->Name(), c.expected);
        }
    }
}

TEST_F(RaycastTest, DefaultMaskSkipsIgnoreRaycastLayer) {
    box("ignored", {0, 0, 0}, Physics::kIgnoreRaycastLayer);
    box("seen", {0, 0, 5}, 0);
    RaycastHit hit;
    // The ignored box is the nearer one, so it would win if the default mask let it through. The
    // second cast has to name `kAllLayers` to reach it.
    ASSERT_TRUE(Physics::Raycast(alongZ(), hit));
    EXPECT_EQ(hit.GetNode()->Name(), "seen");
    ASSERT_TRUE(Physics::Raycast(alongZ(), hit, 100.f, Physics::kAllLayers));
    EXPECT_EQ(hit.GetNode()->Name(), "ignored");
}

TEST_F(RaycastTest, AllHitsReportsEveryColliderCrossedOnceEach) {
    // Two overlapping receivers and one more behind them, plus one off the ray.
    BoxCollider* a = box("a", {0, 0, 0});
    // Two units deep around z = 0.3, it spans z -0.7 to 1.3 and encloses the depth of `a`. The ray
    // enters it at distance 9.3, before it reaches `a` at 9.5 and while still short of leaving it.
    BoxCollider* b = box("b", {0, 0, 0.3f}, 0, {2, 2, 2});
    BoxCollider* c = box("c", {0, 0, 6});
    box("off", {5, 0, 0});
    box("masked", {0, 0, 3}, 7);
    std::vector<RaycastHit> hits = Physics::RaycastAll(alongZ(), 100.f, ~(1u << 7));
    ASSERT_EQ(hits.size(), 3u);
    std::vector<Collider*> found;
    for (auto& h : hits) found.push_back(h.collider);
    // Looked up one by one because the test relies on no order in the returned hits. The casts
    // give the list a single element type, the one `found` holds.
    for (Collider* expected : {static_cast<Collider*>(a), static_cast<Collider*>(b), static_cast<Collider*>(c)})
        EXPECT_NE(std::find(found.begin(), found.end(), expected), found.end());
    for (auto& h : hits) EXPECT_NEAR(h.distance, h.point.z + 10.f, 1e-3f);
    // `c` starts at z = 5.5, distance 15.5, so a limit of 12 leaves just the two overlapping
    // boxes.
    EXPECT_EQ(Physics::RaycastAll(alongZ(), 12.f, ~(1u << 7)).size(), 2u);
}

TEST_F(RaycastTest, TriggersAndKinematicBodiesAreHitUnlessTriggersAreExcluded) {
    BoxCollider* trigger = box("trigger", {0, 0, 0});
    trigger->SetIsTrigger(true);
    BoxCollider* kinematic = box("kinematic", {0, 0, 4});
    kinematic->GetNode()->AddComponent<Rigidbody>()->SetIsKinematic(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(alongZ(), hit));
    EXPECT_EQ(hit.collider, trigger);
    // The last argument leaves triggers out, so the ray passes through the front box and reaches
    // the kinematic one behind it.
    ASSERT_TRUE(Physics::Raycast(alongZ(), hit, 100.f, Physics::kDefaultRaycastLayers, false));
    EXPECT_EQ(hit.collider, kinematic);
    EXPECT_EQ(hit.GetRigidbody(), kinematic->AttachedRigidbody());
}

TEST_F(RaycastTest, InactiveNodesAndDisabledCollidersAreNeverHit) {
    Node* parent = scene.CreateNode("parent");
    Node* child = parent->CreateChild("child");
    auto* collider = child->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(alongZ(), hit));

    // Deactivating the parent must take the child's collider out as well. It is checked before and
    // after a step, so that the step does not put the collider back.
    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(alongZ(), hit));
    runtime.Step();
    EXPECT_FALSE(Physics::Raycast(alongZ(), hit));
    parent->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(alongZ(), hit));

    collider->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(alongZ(), hit));
    collider->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(alongZ(), hit));

    // A collider added to a node that starts inactive stays out of the world.
    Node* hidden = scene.CreateNode("hidden");
    hidden->SetActive(false);
    // Five units up, clear of the child's box at the origin, which is active again and would
    // otherwise be hit by this ray.
    hidden->SetPosition({0, 5, 0});
    hidden->AddComponent<SphereCollider>();
    EXPECT_FALSE(Physics::Raycast(alongZ(0, 5), hit));

    // The ray is cast only after a step, so this test promises nothing about a ray between
    // `Destroy` and that step.
    Object::Destroy(child);
    runtime.Step();
    EXPECT_FALSE(Physics::Raycast(alongZ(), hit));
}

TEST_F(RaycastTest, TeleportedCollidersAreHitAtOnceWithoutAStep) {
    BoxCollider* kinematic = box("kinematic", {0, 0, 0});
    kinematic->GetNode()->AddComponent<Rigidbody>()->SetIsKinematic(true);
    BoxCollider* still = box("static", {0, 3, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(alongZ(), hit));

    // No step runs in this test: the old place must be empty and the new one filled by the time of
    // the very next ray.
    kinematic->GetNode()->SetPosition({20, 0, 0});
    EXPECT_FALSE(Physics::Raycast(alongZ(), hit));
    ASSERT_TRUE(Physics::Raycast(alongZ(20, 0), hit));
    EXPECT_EQ(hit.collider, kinematic);

    // Moving a parent moves the collider under it too.
    Node* holder = scene.CreateNode("holder");
    // The holder still stands at the origin, so parenting leaves the box at (0, 3, 0). Moving the
    // holder by -30 then carries it to (-30, 3, 0).
    still->GetNode()->SetParent(holder);
    holder->SetPosition({-30, 0, 0});
    ASSERT_TRUE(Physics::Raycast(alongZ(-30, 3), hit));
    EXPECT_EQ(hit.collider, still);
}

TEST_F(RaycastTest, ColliderSizeFollowsLossyScaleAndCenter) {
    Node* parent = scene.CreateNode("parent");
    Node* n = parent->CreateChild("scaled");
    auto* c = n->AddComponent<BoxCollider>();
    c->SetCenter({0, 1, 0});
    RaycastHit hit;
    // With its centre at y = 1 the unit box spans y 0.5 to 1.5, so 1.8 passes over it and 1.2
    // strikes it.
    EXPECT_FALSE(Physics::Raycast(alongZ(0, 1.8f), hit));
    ASSERT_TRUE(Physics::Raycast(alongZ(0, 1.2f), hit));
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-3f);

    // Scale 2: the centre moves to y = 2 and the box spans y 1..3, z -1..1.
    parent->SetLocalScale(glm::vec3(2.f));
    ASSERT_TRUE(Physics::Raycast(alongZ(0, 2.8f), hit));
    EXPECT_NEAR(hit.point.z, -1.f, 1e-3f);
    // Before scaling, 0.8 lay inside the box. Missing it now shows that the centre offset was
    // scaled too, not just the size.
    EXPECT_FALSE(Physics::Raycast(alongZ(0, 0.8f), hit));
}

TEST_F(RaycastTest, SphereAndCapsuleShapesFollowTheirAxes) {
    Node* s = scene.CreateNode("sphere");
    s->AddComponent<SphereCollider>()->SetRadius(1.f);
    Node* cap = scene.CreateNode("capsule");
    cap->SetPosition({10, 0, 0});
    auto* capsule = cap->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4.f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(alongZ(0, 0.9f), hit));
    EXPECT_EQ(hit.GetNode(), s);
    EXPECT_FALSE(Physics::Raycast(alongZ(0, 1.1f), hit));
    // Along Y the capsule reaches y = 1.9; turned to X it no longer does.
    EXPECT_TRUE(Physics::Raycast(alongZ(10, 1.9f), hit));
    // Lying along X, the capsule is only 0.5 high above its centre, so y = 1.9 clears it, while x
    // = 11.9 is now within its length.
    capsule->SetDirection(0);
    EXPECT_FALSE(Physics::Raycast(alongZ(10, 1.9f), hit));
    EXPECT_TRUE(Physics::Raycast(alongZ(11.9f, 0), hit));
}

TEST_F(RaycastTest, MeshColliderHitsItsTrianglesAndTakesNewOnesAtRunTime) {
    Node* n = scene.CreateNode("mesh");
    auto* mesh = n->AddComponent<MeshCollider>();
    // A unit quad facing -Z at z = 0 (wound so that its front faces the ray).
    mesh->SetTriangles({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    // x = y runs along the diagonal from vertex 0 to vertex 2, the edge both triangles share, so
    // this ray also tests that no gap opens at the seam.
    ASSERT_TRUE(Physics::Raycast(alongZ(0.5f, 0.5f), hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 10.f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(alongZ(1.5f, 0.f), hit));

    // Swap in a bigger quad further away.
    mesh->SetTriangles({{-3, -3, 4}, {3, -3, 4}, {3, 3, 4}, {-3, 3, 4}}, {0, 2, 1, 0, 3, 2});
    // This ray missed the first quad, which ended at x = 1. The new one reaches x = 3 at z = 4, so
    // the hit is at 14.
    ASSERT_TRUE(Physics::Raycast(alongZ(1.5f, 0.f), hit));
    EXPECT_NEAR(hit.distance, 14.f, 1e-3f);

    // Empty geometry is accepted and leaves nothing to hit.
    mesh->SetTriangles({}, {});
    EXPECT_FALSE(Physics::Raycast(alongZ(0.5f, 0.5f), hit));
}

TEST_F(RaycastTest, LayerChangeIsSeenByTheNextRay) {
    BoxCollider* c = box("entity", {0, 0, 0}, 8);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(alongZ(), hit, 100.f, 1u << 8));
    c->GetNode()->SetLayer(9);
    // Same mask as before: only the node's layer has changed, with no step in between.
    EXPECT_FALSE(Physics::Raycast(alongZ(), hit, 100.f, 1u << 8));
    EXPECT_TRUE(Physics::Raycast(alongZ(), hit, 100.f, ~(1u << 8)));
}

TEST_F(RaycastTest, BadRaysHitNothingAndSayWhy) {
    box("target", {0, 0, 0});
    // Has to exist before the cast, since it is what records the warning checked below.
    Log::Capture capture;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 0}}, hit));
    EXPECT_TRUE(capture.Contains("Ray cast skipped: the ray direction has no length", LogLevel::Warning));
    EXPECT_FALSE(Physics::Raycast(alongZ(), hit, 0.f));
    EXPECT_TRUE(Physics::RaycastAll(alongZ(), -1.f).empty());
}

TEST_F(RaycastTest, MeshColliderFollowsItsMeshAssetWhenTheGeometryChanges) {
    MeshParams params;
    params.primitive = MeshPrimitive::Box;
    params.size = {2, 2, 2};
    Mesh mesh(params);
    Node* n = scene.CreateNode("mesh");
    auto* collider = n->AddComponent<MeshCollider>();
    collider->SetMesh(&mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(alongZ(0.5f, 0.5f), hit));
    EXPECT_NEAR(hit.point.z, -1.f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    // Box faces wind outwards, so a ray from inside leaves without a hit, as with primitives.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, hit));

    params.size = {6, 6, 6};
    // The same `Mesh` object is regenerated and `SetMesh` is not called again. x = 2.5 lies
    // outside the old box, which ended at 1, so a hit needs the new geometry.
    mesh.Generate(params);
    ASSERT_TRUE(Physics::Raycast(alongZ(2.5f, 0.f), hit));
    EXPECT_NEAR(hit.point.z, -3.f, 1e-3f);
}

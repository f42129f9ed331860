/*
 * Checks that colliders with the same corner points share one convex hull, and that scaling,
 * toggling and body changes reuse it. Most tests go through MeshCollider and a physics step, then
 * compare hull pointers, shape pointers and build counts, or cast rays; the last two call
 * ConvexHullCache::Obtain() directly with raw arrays. The hull is shared, while each collider has
 * its own Bullet shape to carry its scale. BuildCount() is a static total, so tests compare it
 * with an earlier reading and not with a fixed number.
 */
#include <gtest/gtest.h>
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConvexHullCache.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

class ConvexHullCacheTest : public ::testing::Test {
protected:
    Runtime runtime;
    // Must stay below runtime: members are initialised in declaration order, and this reference is
    // taken from it.
    Scene& scene = runtime.GetScene();

    // A box mesh as a renderer has it: 24 vertices (each corner three times, once per face).
    static Mesh boxMesh(glm::vec3 size) {
        MeshParams params;
        params.primitive = MeshPrimitive::Box;
        params.size = size;
        return Mesh(params);
    }
    // Gravity is off, so an item stays where it was put while the runtime steps. Passing false for
    // body leaves out the Rigidbody, which is enough for a collider that only has to meet rays.
    MeshCollider* item(const char* name, const Mesh& mesh, glm::vec3 position, bool body = true) {
        Node* n = scene.CreateNode(name);
        n->SetPosition(position);
        auto* collider = n->AddComponent<MeshCollider>();
        collider->SetConvex(true);
        collider->SetMesh(&mesh);
        if (body) {
            auto* rb = n->AddComponent<Rigidbody>();
            rb->SetUseGravity(false);
        }
        return collider;
    }
    // Reads through Body() without a check, so the body must exist; the tests call this after a
    // step.
    static const btCollisionShape* shapeOf(const MeshCollider* c) { return c->Body()->getCollisionShape(); }
};

}  // namespace

TEST_F(ConvexHullCacheTest, CollidersOfTheSamePointsShareOneHullOfTheDistinctCorners) {
    // No other test here uses this size, so a hull kept from one of them cannot turn the expected
    // build into a reuse.
    Mesh mesh = boxMesh({1.3f, 0.7f, 0.9f});
    ASSERT_GT(mesh.Positions().size(), 8u);
    const std::size_t before = ConvexHullCache::BuildCount();
    MeshCollider* a = item("a", mesh, {0, 0, 0});
    MeshCollider* b = item("b", mesh, {5, 0, 0});
    // The same points in another vertex order and with repeated triangles are the same hull.
    const std::vector<glm::vec3> positions = mesh.Positions();
    std::vector<glm::vec3> reversed(positions.rbegin(), positions.rend());
    std::vector<std::uint32_t> indices;
    // Reversing moves vertex i to size - 1 - i, so with 24 vertices index 0 becomes 23 and the
    // triangles keep their corners.
    for (std::uint32_t i : mesh.Indices()) indices.push_back(static_cast<std::uint32_t>(reversed.size() - 1 - i));
    // Six indices are two triangles. They are copied out first, because a vector may not insert a
    // range of its own elements.
    const std::vector<std::uint32_t> repeated(indices.begin(), indices.begin() + 6);
    indices.insert(indices.end(), repeated.begin(), repeated.end());
    MeshCollider* c = item("c", mesh, {10, 0, 0});
    c->SetTriangles(reversed, indices);
    runtime.Step();

    ASSERT_NE(a->SharedHull(), nullptr);
    EXPECT_EQ(a->SharedHull(), b->SharedHull());
    EXPECT_EQ(a->SharedHull(), c->SharedHull());
    EXPECT_EQ(ConvexHullCache::BuildCount(), before + 1);
    EXPECT_EQ(ConvexHullCache::PointCount(*a->SharedHull()), 8u);
    // Each collider still has a shape of its own, to carry its own scale.
    EXPECT_NE(shapeOf(a), shapeOf(b));

    // One changed dimension gives different corners, so exactly one more hull is built.
    Mesh other = boxMesh({1.3f, 0.7f, 1.9f});
    MeshCollider* d = item("d", other, {15, 0, 0});
    runtime.Step();
    EXPECT_NE(d->SharedHull(), a->SharedHull());
    EXPECT_EQ(ConvexHullCache::BuildCount(), before + 2);
}

TEST_F(ConvexHullCacheTest, ScaleEnableAndBodyChangesKeepTheHullAndTheShape) {
    Mesh mesh = boxMesh({1.1f, 1.1f, 1.1f});
    MeshCollider* c = item("item", mesh, {0, 0, 0});
    runtime.Step();
    const std::size_t builds = ConvexHullCache::BuildCount();
    const ConvexHullCache::Hull* hull = c->SharedHull();
    const btCollisionShape* shape = shapeOf(c);
    Node* node = c->GetNode();
    auto* body = node->GetComponent<Rigidbody>();

    // The steps run in order on one collider and build on each other: the uneven scale from the
    // second is still in place for the later ones.
    struct Step {
        const char* what;
        std::function<void()> apply;
    } steps[] = {
        {"scale tween step", [&] { node->SetLocalScale(glm::vec3(0.8f)); }},
        {"uneven scale", [&] { node->SetLocalScale({2.f, 1.f, 0.5f}); }},
        {"disable and enable", [&] { c->SetEnabled(false); c->SetEnabled(true); }},
        {"node off and on", [&] { node->SetActive(false); node->SetActive(true); }},
        {"made kinematic", [&] { body->SetIsKinematic(true); }},
        {"made dynamic", [&] { body->SetIsKinematic(false); }},
        {"body off and on", [&] { body->SetEnabled(false); body->SetEnabled(true); }},
    };
    for (const Step& s : steps) {
        s.apply();
        runtime.Step();
        EXPECT_EQ(ConvexHullCache::BuildCount(), builds) << s.what;
        EXPECT_EQ(c->SharedHull(), hull) << s.what;
        // The same pointer shows that a new scale is applied to the existing shape and no other
        // shape takes its place.
        EXPECT_EQ(shapeOf(c), shape) << s.what;
    }
}

TEST_F(ConvexHullCacheTest, RaysAndBoundsFollowTheScaleOfASharedHull) {
    Mesh mesh = boxMesh({1.f, 1.f, 1.f});
    MeshCollider* small = item("small", mesh, {0, 0, 0});
    MeshCollider* big = item("big", mesh, {0, 10, 0});
    big->GetNode()->SetLocalScale({3.f, 2.f, 4.f});
    runtime.Step();
    // The rays below prove something only if both colliders use one hull under different scales.
    ASSERT_EQ(small->SharedHull(), big->SharedHull());

    // The scaled ray passes at x 1.2 and 0.6 above the centre, outside the unscaled half size of
    // 0.5 but inside the scaled halves of 1.5 and 1. The front face it meets lies at -4 / 2 = -2.
    struct Case {
        const char* what;
        glm::vec3 origin, direction;
        const MeshCollider* collider;
        float hitZ;
    } cases[] = {
        {"unit", {0.2f, 0.f, -10.f}, {0.f, 0.f, 1.f}, small, -0.5f},
        {"scaled", {1.2f, 10.6f, -10.f}, {0.f, 0.f, 1.f}, big, -2.f},
    };
    for (const Case& k : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray{k.origin, k.direction}, hit)) << k.what;
        EXPECT_EQ(hit.collider, k.collider) << k.what;
        // Bullet keeps a thin margin around a hull.
        EXPECT_NEAR(hit.point.z, k.hitZ, 0.02f) << k.what;
    }
    // Outside the small hull but inside where a scaled one would reach: no hit.
    EXPECT_FALSE(Physics::Raycast(Ray{{0.8f, 0.f, -10.f}, {0.f, 0.f, 1.f}}, 100.f));

    glm::vec3 min, max;
    ASSERT_TRUE(big->GetWorldBounds(min, max));
    EXPECT_NEAR(max.x - min.x, 3.f, 0.05f);
    EXPECT_NEAR(max.y - min.y, 2.f, 0.05f);
    EXPECT_NEAR(max.z - min.z, 4.f, 0.05f);
    big->GetNode()->SetLocalScale(glm::vec3(1.f));
    // No step has run since the scale changed, so the bounds must follow the node right away.
    ASSERT_TRUE(big->GetWorldBounds(min, max));
    EXPECT_NEAR(max.z - min.z, 1.f, 0.05f);
}

TEST_F(ConvexHullCacheTest, AFallingScaledHullRestsAtItsScaledHeight) {
    Node* floor = scene.CreateNode("floor");
    // A centre at -0.5 and a height of 1 put the floor's top at y = 0.
    floor->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    Mesh mesh = boxMesh({1.f, 1.f, 1.f});
    MeshCollider* c = item("item", mesh, {0, 3, 0});
    c->GetNode()->GetComponent<Rigidbody>()->SetUseGravity(true);
    c->GetNode()->SetLocalScale({1.f, 2.f, 1.f});
    // The fall of 2 units takes about 0.64 s, and the rest of the 3 s lets the body settle. Scaled
    // by 2 its half height is 1, so the centre rests there; unscaled it would rest at 0.5.
    runtime.RunFrames(180);
    EXPECT_NEAR(c->GetNode()->Position().y, 1.f, 0.06f);
}

TEST_F(ConvexHullCacheTest, ARoundMeshKeepsFewCornersThatStillReachItsSurface) {
    MeshParams params;
    params.primitive = MeshPrimitive::Sphere;
    params.radius = 0.5f;
    params.segments = 40;
    params.rings = 20;
    Mesh sphere(params);
    // Far more points than the 64 corners allowed below, so the hull has to be simplified.
    ASSERT_GT(sphere.Positions().size(), 400u);
    MeshCollider* c = item("ball", sphere, {0, 0, 0}, false);
    runtime.Step();
    ASSERT_NE(c->SharedHull(), nullptr);
    EXPECT_LE(ConvexHullCache::PointCount(*c->SharedHull()), 64u);
    EXPECT_GE(ConvexHullCache::PointCount(*c->SharedHull()), 32u);
    // Rays from six sides meet the simplified hull close to the sphere's surface.
    const glm::vec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& side : sides) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Ray{side * 5.f, -side}, hit)) << side.x << side.y << side.z;
        // From distance 5 to a radius of 0.5 leaves 4.5. The tolerance allows for flat faces,
        // which lie a little inside the round surface.
        EXPECT_NEAR(hit.distance, 4.5f, 0.06f) << side.x << side.y << side.z;
    }
}

TEST(ConvexHullCache, PointsNoIndexReachesGiveNoHull) {
    // Only points named by an index count. An empty list names none, and 4, 5 and 6 lie past the
    // single point, so both calls give null.
    EXPECT_EQ(ConvexHullCache::Obtain({{0, 0, 0}}, {}), nullptr);
    EXPECT_EQ(ConvexHullCache::Obtain({{0, 0, 0}}, {4, 5, 6}), nullptr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Index 0 names the point with NaN, the next four form a tetrahedron, and the last lies inside
    // it, as its coordinates add up to 0.3, below 1.
    auto hull = ConvexHullCache::Obtain({{nan, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.1f, 0.1f, 0.1f}},
                                        {0, 1, 2, 3, 4, 5});
    ASSERT_NE(hull, nullptr);
    // The broken point is left out and the inner one is not a corner.
    EXPECT_EQ(ConvexHullCache::PointCount(*hull), 4u);
}

// Arrays handed in again are answered from what they gave before; any change in them, even one
// that keeps their sizes, is a new question.
TEST(ConvexHullCache, ArraysSeenBeforeGiveTheirHullAndChangedOnesAreAskedAnew) {
    const std::vector<glm::vec3> cube = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {0, 0, 2}, {2, 0, 2}, {0, 2, 2}, {2, 2, 2.5f}};
    const std::vector<std::uint32_t> all = {0, 1, 2, 3, 4, 5, 6, 7};
    const auto first = ConvexHullCache::Obtain(cube, all);
    ASSERT_NE(first, nullptr);
    const std::size_t builds = ConvexHullCache::BuildCount();
    // Fresh copies live at other addresses, so the match has to come from the contents.
    EXPECT_EQ(ConvexHullCache::Obtain(std::vector<glm::vec3>(cube), std::vector<std::uint32_t>(all)), first);
    EXPECT_EQ(ConvexHullCache::BuildCount(), builds);

    struct Case {
        const char* what;
        std::vector<glm::vec3> vertices;
        std::vector<std::uint32_t> indices;
        std::size_t corners;
    };
    std::vector<glm::vec3> moved = cube;
    moved[7] = {2, 2, 3.5f};
    std::vector<glm::vec3> flat = cube;
    // All heights drop to 0, so the eight points fall together in pairs and leave four corners.
    for (glm::vec3& v : flat) v.z = v.z > 0.f ? 0.f : v.z;
    // In the second case index 7 is not named and 6 comes twice, so the list keeps its length of 8
    // but reaches seven points.
    const Case cases[] = {
        {"one vertex moved, same sizes", moved, all, 8},
        {"the same vertices, fewer of them used", cube, {0, 1, 2, 3, 4, 5, 6, 6}, 7},
        {"every vertex moved onto one plane", flat, all, 4},
    };
    for (const Case& c : cases) {
        const auto hull = ConvexHullCache::Obtain(c.vertices, c.indices);
        ASSERT_NE(hull, nullptr) << c.what;
        EXPECT_NE(hull, first) << c.what;
        EXPECT_EQ(ConvexHullCache::PointCount(*hull), c.corners) << c.what;
        // And asked again, the changed arrays have their own hull ready.
        EXPECT_EQ(ConvexHullCache::Obtain(c.vertices, c.indices), hull) << c.what;
    }
    // The requests in between have not pushed out the first answer.
    EXPECT_EQ(ConvexHullCache::Obtain(cube, all), first);
}

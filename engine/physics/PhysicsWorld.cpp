/*
 * Keeps a Bullet world in step with the colliders registered in it and answers ray casts against
 * it. A step brings node changes into Bullet, lets rigidbodies apply what they have pending,
 * simulates, then writes the results back to the nodes. Ray casts run the same sync first, so they
 * see nodes moved since the last step. m_colliders is the list these passes share, while a
 * collider's m_inWorld flag tells whether its body is in Bullet at the moment. Layer rules live in
 * one table of bit masks, which Bullet asks through a filter callback.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/BulletMath.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PileIslandManager.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Rays longer than this are cut: far enough for any level, short enough for float precision.
constexpr float kMaxRayLength = 10000.f;

// Pairs of bodies collide when the layer matrix allows it and at least one of them moves.
struct LayerPairFilter final : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
        // The user index is read as the body's layer, and LayersCollide accepts an index outside
        // 0..31 as colliding with everything.
        return world->LayersCollide(a->getUserIndex(), b->getUserIndex());
    }
};

// Ray queries choose colliders by the node's current layer and the trigger flag, not by groups.
struct RayFilter {
    std::uint32_t layerMask;
    bool queryTriggers;
    bool accepts(const btBroadphaseProxy* proxy) const {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* collider = static_cast<const Collider*>(object->getUserPointer());
        if (!collider || !collider->GetNode()) return false;
        if (!queryTriggers && collider->IsTrigger()) return false;
        // One bit per layer: a node on layer 2 tests bit 4, which kDefaultRaycastLayers leaves
        // clear, so a default ray passes it by.
        return (layerMask & (1u << collider->GetNode()->Layer())) != 0;
    }
};

struct ClosestHitCallback final : btCollisionWorld::ClosestRayResultCallback {
    ClosestHitCallback(const btVector3& from, const btVector3& to, RayFilter f)
        : ClosestRayResultCallback(from, to), filter(f) {
        // Mesh triangles are one-sided for rays: one met from behind gives no hit, so a ray
        // starting inside a closed mesh leaves it unnoticed.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    RayFilter filter;
};

struct AllHitsCallback final : btCollisionWorld::AllHitsRayResultCallback {
    AllHitsCallback(const btVector3& from, const btVector3& to, RayFilter f)
        : AllHitsRayResultCallback(from, to), filter(f) {
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.accepts(proxy); }
    RayFilter filter;
};

struct WakeCallback final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Bodies already awake are left alone, because activate also restarts the timer that lets
        // a body fall asleep.
        if (!object->isStaticOrKinematicObject() && !object->isActive()) object->activate(true);
        return true;
    }
};

// Checks a ray and turns it into the two end points Bullet wants. The direction need not be unit
// length: (0, 0, 2) with an infinite maxDistance gives length 10000 and an end point 10000 along
// z. On false the outputs are not to be used.
bool prepareRay(const Ray& ray, float maxDistance, btVector3& from, btVector3& to, float& length) {
    float dirLength = glm::length(ray.direction);
    // Written as a negated comparison so that a NaN length is turned down too; the second test
    // catches an infinite one.
    if (!(dirLength > 1e-8f) || !std::isfinite(dirLength)) {
        Log::Warning("Ray cast skipped: the ray direction has no length");
        return false;
    }
    // NaN needs its own test, since it would pass the comparison with zero.
    if (std::isnan(maxDistance) || maxDistance <= 0.f) return false;
    length = std::min(maxDistance, kMaxRayLength);
    glm::vec3 dir = ray.direction / dirLength;
    from = toBt(ray.origin);
    to = toBt(ray.origin + dir * length);
    return true;
}

}  // namespace

// Our levels hold a few hundred bodies: small pools (Bullet falls back to the heap past them)
// instead of the default 4,096-entry ones, which alone cost about 4 MiB at start-up.
static btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

// Bullet's world with our island grouping in place of its own (the world frees it as its own).
class PileWorld final : public btDiscreteDynamicsWorld {
public:
    PileWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
        // The base constructor has already made its own manager with Bullet's aligned allocator,
        // and the base destructor will release whatever m_islandManager holds in the same way. The
        // replacement therefore has to come from btAlignedAlloc and placement new; a plain new
        // would be freed by the wrong allocator.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        void* memory = btAlignedAlloc(sizeof(PileIslandManager), 16);
        m_islandManager = new (memory) PileIslandManager();
    }
    PileIslandManager& Islands() { return *static_cast<PileIslandManager*>(m_islandManager); }
};

// The dispatcher takes the configuration's address as it is built, so the configuration must stay
// declared before it.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration{smallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    LayerPairFilter filter;
};

PhysicsWorld::PhysicsWorld() : m_bullet(std::make_unique<Bullet>()) {
    m_layerMasks.fill(0xffffffffu);
    m_world = std::make_unique<PileWorld>(&m_bullet->dispatcher, &m_bullet->broadphase, &m_bullet->solver,
                                          &m_bullet->configuration);
    // Set before the callback is installed, because the filter uses this pointer without a null
    // test as soon as bodies can pair up.
    m_bullet->filter.world = this;
    m_world->getPairCache()->setOverlapFilterCallback(&m_bullet->filter);
    m_world->setGravity(toBt(m_gravity));
    // Sleeping and static bodies keep their bounds until we move them ourselves.
    m_world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    for (Collider* c : m_colliders) {
        if (c->m_inWorld) m_world->removeRigidBody(c->Body());
        c->ForgetWorld();
    }
    m_colliders.clear();
    // Bullet's world holds plain pointers to the dispatcher, broadphase and solver in m_bullet, so
    // it is destroyed here while they still exist.
    m_world.reset();
}

PhysicsWorld* PhysicsWorld::Current() { return Runtime::GetSystem<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Obtain() {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) return nullptr;
    if (auto* world = runtime->Get<PhysicsWorld>()) return world;
    return runtime->AddSystem<PhysicsWorld>();
}

void PhysicsWorld::AddCollider(Collider* collider) {
    // The collider remembers its place in the list, which lets RemoveCollider find it without a
    // search.
    collider->m_worldIndex = m_colliders.size();
    m_colliders.push_back(collider);
}

void PhysicsWorld::RemoveCollider(Collider* collider) {
    std::size_t i = collider->m_worldIndex;
    // A collider that was already removed has an index past the end or one that now belongs to
    // another, so a second removal changes nothing.
    if (i >= m_colliders.size() || m_colliders[i] != collider) return;
    // Keep registration order: ray results and stepping stay reproducible.
    m_colliders.erase(m_colliders.begin() + static_cast<std::ptrdiff_t>(i));
    // Everything behind the gap moved down one place: removing index 1 of four turns indices 2 and
    // 3 into 1 and 2.
    for (std::size_t k = i; k < m_colliders.size(); ++k) m_colliders[k]->m_worldIndex = k;
}

void PhysicsWorld::AddBody(Collider* collider) {
    if (collider->m_inWorld) return;
    // Every body enters with the same group and mask, leaving the choice of pairs to
    // LayerPairFilter, which takes the place of Bullet's group test.
    m_world->addRigidBody(collider->Body(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    collider->m_inWorld = true;
}

void PhysicsWorld::RemoveBody(Collider* collider) {
    if (!collider->m_inWorld) return;
    m_world->removeRigidBody(collider->Body());
    collider->m_inWorld = false;
}

// The test is against bounding boxes, so a body can be woken although its actual shape lies
// outside the given range.
void PhysicsWorld::WakeBodiesIn(const glm::vec3& min, const glm::vec3& max) {
    WakeCallback wake;
    m_bullet->broadphase.aabbTest(toBt(min), toBt(max), wake);
}

void PhysicsWorld::SyncTransforms() {
    // No node moved or changed layer since the last pass: only mesh sources can have changed.
    if (Node::ChangeEpoch() == m_syncedEpoch && !m_colliders.empty()) {
        for (Collider* c : m_colliders)
            if (c->m_watchesSource) c->SyncFromNode();
        return;
    }
    // Counting by index keeps the loop valid if a sync adds a collider, which is then synced in
    // the same pass.
    for (std::size_t i = 0; i < m_colliders.size(); ++i) m_colliders[i]->SyncFromNode();
    // Read after the loop, so node changes made by the syncs themselves do not force another full
    // pass.
    m_syncedEpoch = Node::ChangeEpoch();
}

void PhysicsWorld::PhysicsStep(float dt) {
    SyncTransforms();
    for (Collider* c : m_colliders)
        if (Rigidbody* rb = c->AttachedRigidbody()) rb->ApplyPendingBeforeStep(dt);
    // With 0 substeps Bullet simulates exactly dt in one step and carries no remainder over, so a
    // steady simulation depends on the caller passing a steady dt.
    m_world->stepSimulation(dt, 0);
    // The cast holds because the constructor makes m_world a PileWorld.
    static_cast<PileWorld*>(m_world.get())->Islands().ReleaseHeld();
    writeBackDynamicBodies();
}

std::size_t PhysicsWorld::AwakeBodyCount() const {
    std::size_t awake = 0;
    for (const Collider* c : m_colliders)
        if (c->m_inWorld && c->IsDynamic() && c->Body()->isActive()) ++awake;
    return awake;
}

void PhysicsWorld::writeBackDynamicBodies() {
    for (Collider* c : m_colliders) c->WriteToNode();
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                           bool queryTriggers) {
    btVector3 from, to;
    float length = 0.f;
    // Done before the sync, so a ray that cannot hit anything costs no pass over the colliders.
    if (!prepareRay(ray, maxDistance, from, to, length)) return false;
    SyncTransforms();
    ClosestHitCallback callback(from, to, RayFilter{layerMask, queryTriggers});
    m_world->rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    // Not null here: RayFilter turns away objects without a collider behind them.
    hit.collider = static_cast<Collider*>(callback.m_collisionObject->getUserPointer());
    hit.point = toGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(toGlm(callback.m_hitNormalWorld));
    // The fraction is of the cut length, not of the caller's maxDistance: 0.05 of a ray cut to
    // 10000 is 500.
    hit.distance = callback.m_closestHitFraction * length;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                 bool queryTriggers) {
    std::vector<RaycastHit> out;
    btVector3 from, to;
    float length = 0.f;
    if (!prepareRay(ray, maxDistance, from, to, length)) return out;
    SyncTransforms();
    AllHitsCallback callback(from, to, RayFilter{layerMask, queryTriggers});
    m_world->rayTest(from, to, callback);
    // The callback's arrays run in parallel, so index i means the same hit in each of them.
    for (int i = 0; i < callback.m_collisionObjects.size(); ++i) {
        RaycastHit h;
        h.collider = static_cast<Collider*>(callback.m_collisionObjects[i]->getUserPointer());
        h.point = toGlm(callback.m_hitPointWorld[i]);
        h.normal = glm::normalize(toGlm(callback.m_hitNormalWorld[i]));
        h.distance = callback.m_hitFractions[i] * length;
        // A mesh reports every triangle it was crossed at; a collider appears once, at its nearest.
        auto same = std::find_if(out.begin(), out.end(), [&](const RaycastHit& o) { return o.collider == h.collider; });
        // Overwriting in place keeps the collider's position in the result: crossings at 7, 4 and
        // 9 leave one entry with distance 4.
        if (same == out.end()) out.push_back(h);
        else if (h.distance < same->distance) *same = h;
    }
    return out;
}

// Changes both halves of the symmetric table, so a lookup needs only one row whichever layer comes
// first: ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5. Bodies are then picked by the
// layer they were last synced with, not the node's present one, since that is the layer their
// pairs were made under.
void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
        Log::Warning("Layer collision change skipped: layers {0} and {1} are not both in 0..31", layerA, layerB);
        return;
    }
    auto set = [&](int row, int column) {
        if (ignore) m_layerMasks[row] &= ~(1u << column);
        else m_layerMasks[row] |= 1u << column;
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Cached pairs were made under the old matrix: re-enter the bodies of both layers.
    for (Collider* c : m_colliders)
        if (c->m_inWorld && (c->m_syncedLayer == layerA || c->m_syncedLayer == layerB)) c->ConfigureBody();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const { return !LayersCollide(layerA, layerB); }

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    // Keeps the array index and the shift in range; GetIgnoreLayerCollision therefore answers
    // false for such layers.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return true;
    return (m_layerMasks[layerA] & (1u << layerB)) != 0;
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    m_gravity = gravity;
    m_world->setGravity(toBt(gravity));
    for (Collider* c : m_colliders)
        if (c->IsDynamic() && c->m_inWorld) c->Body()->activate(true);
}

}  // namespace engine

#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/System.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;

// The Bullet world of one runtime. Each fixed step it pushes moved static and kinematic
// colliders into Bullet, steps the simulation by exactly that step and writes the poses of
// dynamic bodies back to their nodes. Ray casts bring moved colliders up to date first.
class PhysicsWorld final : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    const char* SystemName() const override { return "PhysicsWorld"; }
    void PhysicsStep(float dt) override;

    // The current runtime's world, created and registered on first use (null without a runtime).
    // Register it at start-up so that it never joins the system list during a frame.
    static PhysicsWorld* Obtain();
    // The current runtime's world if there is one.
    static PhysicsWorld* Current();

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask, bool queryTriggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                       bool queryTriggers);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool LayersCollide(int layerA, int layerB) const;

    glm::vec3 Gravity() const { return m_gravity; }
    void SetGravity(const glm::vec3& gravity);

    // Pushes every moved collider's pose, scale and layer into Bullet now.
    void SyncTransforms();
    std::size_t ColliderCount() const { return m_colliders.size(); }
    // Dynamic bodies Bullet simulates this step (not asleep).
    std::size_t AwakeBodyCount() const;

    // --- used by Collider -----------------------------------------------------------------
    void AddCollider(Collider* collider);
    void RemoveCollider(Collider* collider);
    void AddBody(Collider* collider);
    void RemoveBody(Collider* collider);
    // Wakes sleeping dynamic bodies that touch a box (a support moved away under them).
    void WakeBodiesIn(const glm::vec3& min, const glm::vec3& max);
    btDiscreteDynamicsWorld* World() { return m_world.get(); }

private:
    struct Bullet;
    void writeBackDynamicBodies();

    std::unique_ptr<Bullet> m_bullet;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;
    std::vector<Collider*> m_colliders;
    std::array<std::uint32_t, 32> m_layerMasks;
    glm::vec3 m_gravity{0.f, -9.81f, 0.f};
    std::uint64_t m_syncedEpoch = ~0ull;
};

}  // namespace engine

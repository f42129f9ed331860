#pragma once
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

class btRigidBody;

namespace engine {

// Groups bodies into simulation islands by what really touches, so that a touch wakes only what
// it disturbs. Bullet's own grouping joins every pair of overlapping bounds, and an island with
// one moving body keeps all of its bodies awake: one item dropped on a heap of 240 woke the heap
// until all of it had rested again. Here a sleeping body joins a moving one's island only when
// that body comes at it with some speed, or the contact between them is coming apart (its support
// moving away); a gentle touch leaves it asleep and it holds the moving body up like the floor.
// And a body that has rested for Bullet's deactivation time falls asleep on its own unless a
// restless neighbour disturbs it, instead of waiting for every body of its island to rest.
class PileIslandManager final : public btSimulationIslandManager {
public:
    // Below these speeds a body resting on a sleeping one does not wake it (m/s, rad/s).
    static constexpr float kDisturbingSpeed = 0.3f;
    static constexpr float kDisturbingSpin = 0.6f;
    // A contact point this far apart (m) is coming loose: the sleeping side must notice.
    static constexpr float kLoosening = 0.004f;

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;
    // Gives the sleeping bodies held as supports during the step their mass back (after each step).
    void ReleaseHeld();
    // Sleeping bodies that held moving ones up in the last step (for tests and benchmarks).
    int HeldCount() const { return m_heldCount; }

private:
    struct Held {
        btRigidBody* body;
        btScalar inverseMass;
        btVector3 inverseInertia;
        int flags;
    };
    void hold(btRigidBody* body);

    btAlignedObjectArray<char> m_islandAwake;
    // Per simulated body: a restless neighbour disturbs it this step, so it may not sleep yet.
    btAlignedObjectArray<char> m_disturbed;
    btAlignedObjectArray<Held> m_held;
    int m_heldCount = 0;
};

}  // namespace engine

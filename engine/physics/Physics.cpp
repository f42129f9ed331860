/*
 * Passes each static call on to the PhysicsWorld in use. The queries take the world from Current
 * and fall back to a plain answer when there is none: no hit, an empty list or a default gravity.
 * The setters go through Obtain, which can create the world, so a setting made early is kept; they
 * do nothing if Obtain returns null.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      bool queryTriggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // Without a world or a hit, `hit` keeps what the caller had in it.
    return world && world->Raycast(ray, hit, maxDistance, layerMask, queryTriggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, bool queryTriggers) {
    RaycastHit ignored;
    return Raycast(ray, ignored, maxDistance, layerMask, queryTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                            bool queryTriggers) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return {};
    return world->RaycastAll(ray, maxDistance, layerMask, queryTriggers);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = PhysicsWorld::Obtain()) world->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = PhysicsWorld::Current();
    // No world answers false, the same as a new world, whose layer masks start with all bits set.
    return world && world->GetIgnoreLayerCollision(layerA, layerB);
}

glm::vec3 Physics::Gravity() {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world ? world->Gravity() : glm::vec3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(const glm::vec3& gravity) {
    if (PhysicsWorld* world = PhysicsWorld::Obtain()) world->SetGravity(gravity);
}

}  // namespace engine

#include "engine/physics/PileIslandManager.h"

#include <btBulletDynamicsCommon.h>

namespace engine {

namespace {

bool sleeping(const btCollisionObject* o) { return o->getActivationState() == ISLAND_SLEEPING; }

// Whether a moving body's contact wakes the sleeping body it touches.
bool disturbs(const btCollisionObject* mover, const btPersistentManifold* manifold) {
    if (const btRigidBody* body = btRigidBody::upcast(mover)) {
        const float v = PileIslandManager::kDisturbingSpeed, w = PileIslandManager::kDisturbingSpin;
        if (body->getLinearVelocity().length2() > v * v || body->getAngularVelocity().length2() > w * w) return true;
    }
    for (int i = 0; i < manifold->getNumContacts(); ++i)
        if (manifold->getContactPoint(i).getDistance() > PileIslandManager::kLoosening) return true;
    return false;
}

// An awake dynamic body that has rested long enough for Bullet to want it asleep, and is slow now.
bool settled(const btCollisionObject* o) {
    const btRigidBody* body = btRigidBody::upcast(o);
    if (!body || o->isStaticOrKinematicObject() || o->getActivationState() != WANTS_DEACTIVATION) return false;
    if (body->getDeactivationTime() <= gDeactivationTime) return false;
    const float v = PileIslandManager::kDisturbingSpeed, w = PileIslandManager::kDisturbingSpin;
    return body->getLinearVelocity().length2() <= v * v && body->getAngularVelocity().length2() <= w * w;
}

// An awake dynamic body that has not rested long enough to sleep.
bool restless(const btCollisionObject* o) {
    return !o->isStaticOrKinematicObject() && o->isActive() && !settled(o);
}

}  // namespace

void PileIslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    // As Bullet numbers them: one union-find element per simulated body, in world order.
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    int index = 0;
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
        object->setCompanionId(-1);
        object->setHitFraction(1.f);
    }
    initUnionFind(index);

    // A body that has rested long enough sleeps now unless something disturbs it: Bullet would
    // keep it awake as long as anything in its island moves, and in a heap of a few hundred
    // bodies something always does, so the heap never slept.
    m_disturbed.resize(0);
    m_disturbed.resize(index, 0);
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        auto* a = const_cast<btCollisionObject*>(manifold->getBody0());
        auto* b = const_cast<btCollisionObject*>(manifold->getBody1());
        // A moving kinematic body wakes what it overlaps, as Bullet would later in the step; done
        // here, so that no body it wakes is left out of every island. Bullet keeps what it
        // overlaps awake, so that may not fall asleep here either.
        auto pushes = [](const btCollisionObject* o) { return o->isKinematicObject() && !sleeping(o) && o->hasContactResponse(); };
        if (pushes(a) && sleeping(b)) b->activate();
        if (pushes(b) && sleeping(a)) a->activate();
        if (pushes(a) && settled(b)) m_disturbed[b->getIslandTag()] = 1;
        if (pushes(b) && settled(a)) m_disturbed[a->getIslandTag()] = 1;
    }
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        if (manifold->getNumContacts() == 0 || !a->mergesSimulationIslands() || !b->mergesSimulationIslands()) continue;
        if (restless(a) && settled(b) && disturbs(a, manifold)) m_disturbed[b->getIslandTag()] = 1;
        if (restless(b) && settled(a) && disturbs(b, manifold)) m_disturbed[a->getIslandTag()] = 1;
    }
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        if (!settled(object) || m_disturbed[object->getIslandTag()]) continue;
        object->setActivationState(ISLAND_SLEEPING);
        if (btRigidBody* body = btRigidBody::upcast(object)) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }

    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        auto* a = const_cast<btCollisionObject*>(manifold->getBody0());
        auto* b = const_cast<btCollisionObject*>(manifold->getBody1());
        if (manifold->getNumContacts() == 0) continue;
        if (!a->mergesSimulationIslands() || !b->mergesSimulationIslands()) continue;
        const bool aSleeps = sleeping(a), bSleeps = sleeping(b);
        // Two sleeping bodies have nothing to decide together.
        if (aSleeps && bSleeps) continue;
        if (aSleeps != bSleeps && !disturbs(aSleeps ? b : a, manifold)) continue;
        getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
    }
}

void PileIslandManager::storeIslandActivationState(btCollisionWorld* world) {
    btSimulationIslandManager::storeIslandActivationState(world);
    // A sleeping body no moving body woke stays out of every island: the contacts a moving body
    // has with it then belong to the moving body's island, which holds it as a fixed support.
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    m_islandAwake.resize(0);
    m_islandAwake.resize(getUnionFind().getNumElements(), 0);
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* object = objects[i];
        if (object->getIslandTag() >= 0 && !sleeping(object)) m_islandAwake[object->getIslandTag()] = 1;
    }
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        if (object->getIslandTag() >= 0 && sleeping(object) && !m_islandAwake[object->getIslandTag()])
            object->setIslandTag(-1);
    }
    // Those a moving body touches reach the solver through its contacts: hold them still there.
    m_heldCount = 0;
    btDispatcher* dispatcher = world->getDispatcher();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        auto* a = const_cast<btCollisionObject*>(manifold->getBody0());
        auto* b = const_cast<btCollisionObject*>(manifold->getBody1());
        auto heldSupport = [](btCollisionObject* o) { return !o->isStaticOrKinematicObject() && o->getIslandTag() < 0 && sleeping(o); };
        if (heldSupport(a) && !sleeping(b)) hold(btRigidBody::upcast(a));
        if (heldSupport(b) && !sleeping(a)) hold(btRigidBody::upcast(b));
    }
}

void PileIslandManager::hold(btRigidBody* body) {
    // Already held through another contact (or massless anyway).
    if (!body || body->getInvMass() == 0.f) return;
    m_held.push_back(Held{body, body->getInvMass(), body->getInvInertiaDiagLocal(), body->getCollisionFlags()});
    // No mass for the solver: the moving body's push cannot shift it, so the moving body cannot sink.
    body->setMassProps(0.f, btVector3(0, 0, 0));
    body->setCollisionFlags(m_held[m_held.size() - 1].flags);
    body->updateInertiaTensor();
    ++m_heldCount;
}

void PileIslandManager::ReleaseHeld() {
    for (int i = 0; i < m_held.size(); ++i) {
        const Held& h = m_held[i];
        auto invert = [](btScalar x) { return x != 0.f ? 1.f / x : 0.f; };
        const btVector3 inertia(invert(h.inverseInertia.x()), invert(h.inverseInertia.y()), invert(h.inverseInertia.z()));
        h.body->setMassProps(invert(h.inverseMass), inertia);
        h.body->setCollisionFlags(h.flags);
        h.body->updateInertiaTensor();
    }
    m_held.resize(0);
}

}  // namespace engine

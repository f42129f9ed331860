/*
 * Ties a node to a Bullet body: enabling attaches it to the physics world, and disabling or
 * destroying detaches it. ConfigureBody is the central step, taking the body out of the world,
 * refreshing shape, mass, flags and layer, and adding it back. SyncFromNode carries node changes
 * to Bullet, while WriteToNode carries simulated motion back. The stored transform version keeps
 * the two directions from echoing each other, and m_shapeDirty postpones rebuilds until the body
 * is next configured.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() { detachFromWorld(); }

void Collider::Serialize(Archive& archive) {
    archive("m_IsTrigger", m_IsTrigger);
    if (archive.IsLoading()) shapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    if (m_IsTrigger == trigger) return;
    m_IsTrigger = trigger;
    ConfigureBody();
}

void Collider::OnEnable() { attachToWorld(); }
void Collider::OnDisable() { detachFromWorld(); }
void Collider::OnDestroy() { detachFromWorld(); }

bool Collider::IsDynamic() const { return m_rigidbody && !m_rigidbody->IsKinematic(); }

void Collider::shapeChanged() {
    m_shapeDirty = true;
    // Outside the world the dirty mark simply waits until the collider is attached again.
    if (!m_inWorld) return;
    ConfigureBody();
    // The centre may have moved with the shape.
    PlaceBody(true);
}

void Collider::rebuildShape() {
    Node* node = GetNode();
    glm::vec3 scale = node ? node->LossyScale() : glm::vec3(1.f);
    // The old shape goes first: a mesh shape refers to triangle data its builder replaces.
    if (m_body) m_body->setCollisionShape(nullptr);
    m_shape.reset();
    m_shape = buildShape(scale);
    // A null result becomes an empty shape, so the mass and body code can rely on having one.
    if (!m_shape) m_shape = std::make_unique<btEmptyShape>();
    m_builtScale = scale;
    m_shapeDirty = false;
    if (m_body) m_body->setCollisionShape(m_shape.get());
}

void Collider::attachToWorld() {
    if (m_world) return;
    m_world = PhysicsWorld::Obtain();
    if (!m_world) return;
    // Only a rigid body that has no collider yet is claimed; otherwise this collider joins as
    // static.
    if (auto* rb = GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled() && !rb->AttachedCollider()) {
        m_rigidbody = rb;
        rb->Attach(this);
    }
    // A shape kept from an earlier enable only needs the node's current scale (or its new source).
    if (!m_shape || sourceChanged()) m_shapeDirty = true;
    else followScale();
    if (!m_body) {
        rebuildShape();
        // Mass zero is a placeholder; ConfigureBody sets the real mass and flags below.
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, m_shape.get());
        m_body = std::make_unique<btRigidBody>(info);
        m_body->setUserPointer(this);
    }
    m_world->AddCollider(this);
    ConfigureBody();
    PlaceBody(true);
    if (IsDynamic() && m_rigidbody) {
        // The body may be left from an earlier enable, so the velocities are taken from the
        // Rigidbody again.
        m_body->setLinearVelocity(toBt(m_rigidbody->Velocity()));
        m_body->setAngularVelocity(toBt(m_rigidbody->AngularVelocity()));
    }
}

void Collider::detachFromWorld() {
    if (!m_world) return;
    if (m_rigidbody) {
        Rigidbody* rb = m_rigidbody;
        // Cleared before Detach, so a call back to SetRigidbody(nullptr) would return at once.
        m_rigidbody = nullptr;
        rb->Detach(this);
    }
    // Read before removal. Only a solid body can have held others up, so a trigger wakes nothing.
    // Body and shape are kept for the next enable.
    const bool heldUp = m_inWorld && m_body->hasContactResponse();
    if (m_inWorld) m_world->RemoveBody(this);
    if (heldUp) wakeWhatItHeld();
    m_world->RemoveCollider(this);
    m_world = nullptr;
}

void Collider::wakeWhatItHeld() {
    btVector3 min, max;
    m_body->getAabb(min, max);
    m_world->WakeBodiesIn(toGlm(min), toGlm(max));
}

void Collider::ForgetWorld() {
    m_world = nullptr;
    m_inWorld = false;
    m_rigidbody = nullptr;
}

void Collider::SetRigidbody(Rigidbody* rigidbody) {
    if (m_rigidbody == rigidbody) return;
    m_rigidbody = rigidbody;
    if (rigidbody) rigidbody->Attach(this);
    if (shapeDependsOnBody()) m_shapeDirty = true;
    ConfigureBody();
    // IsDynamic is true only with a rigid body, so the pointer is not null here.
    if (m_body && IsDynamic()) {
        m_body->setLinearVelocity(toBt(rigidbody->Velocity()));
        m_body->setAngularVelocity(toBt(rigidbody->AngularVelocity()));
    }
}

void Collider::ConfigureBody() {
    if (!m_world || !m_body) return;
    // Must be read before the flags change below, or a collider that has just become a trigger
    // would look as if it had never held anything.
    const bool heldUp = m_inWorld && m_body->hasContactResponse();
    if (m_inWorld) m_world->RemoveBody(this);
    if (m_shapeDirty) rebuildShape();

    Rigidbody* rb = m_rigidbody;
    const bool dynamic = IsDynamic();
    updateMassProps();

    // Read after updateMassProps, because Bullet's setMassProps marks a zero-mass body static.
    // Clearing that bit lets a kinematic body carry the kinematic flag alone.
    int flags = m_body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                 btCollisionObject::CF_KINEMATIC_OBJECT |
                                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (!rb) flags |= btCollisionObject::CF_STATIC_OBJECT;
    else if (rb->IsKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (m_IsTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    m_body->setCollisionFlags(flags);

    if (dynamic) {
        int c = rb->Constraints();
        // A factor of 0 blocks an axis: freezing only Y gives (1, 0, 1).
        m_body->setLinearFactor(btVector3((c & RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
                                          (c & RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
                                          (c & RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f));
        m_body->setAngularFactor(btVector3((c & RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
                                           (c & RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
                                           (c & RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f));
        int bodyFlags = m_body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
        if (!rb->UseGravity()) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
        m_body->setFlags(bodyFlags);
        m_body->forceActivationState(ACTIVE_TAG);
        m_body->setDeactivationTime(0.f);
    } else {
        // Static and kinematic bodies never carry velocity of their own.
        m_body->setLinearVelocity(btVector3(0, 0, 0));
        m_body->setAngularVelocity(btVector3(0, 0, 0));
        m_body->setLinearFactor(btVector3(1, 1, 1));
        m_body->setAngularFactor(btVector3(1, 1, 1));
        // Kinematic bodies must not fall asleep, as the node may move them at any time.
        m_body->forceActivationState(rb ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    applyLayer();
    m_world->AddBody(this);
    if (heldUp && m_IsTrigger) wakeWhatItHeld();
    // Set after AddBody and the new mass, since Bullet stores gravity as a force scaled by mass.
    // The zero clears what an earlier setting left behind.
    if (dynamic && !rb->UseGravity()) m_body->setGravity(btVector3(0, 0, 0));
    if (dynamic && rb->UseGravity()) {
        glm::vec3 g = m_world->Gravity();
        m_body->setGravity(toBt(g));
    }
}

void Collider::updateMassProps() {
    const bool dynamic = IsDynamic();
    // Bullet treats mass zero as immovable, so a dynamic body gets a small minimum.
    const float mass = dynamic ? std::max(m_rigidbody->Mass(), 1e-4f) : 0.f;
    btVector3 inertia(0, 0, 0);
    if (dynamic) m_shape->calculateLocalInertia(mass, inertia);
    m_body->setMassProps(mass, inertia);
    m_body->updateInertiaTensor();
}

void Collider::followScale() {
    Node* node = GetNode();
    const glm::vec3 scale = node ? node->LossyScale() : glm::vec3(1.f);
    // A pending rebuild reads the current scale itself, so there is nothing to do here.
    if (scale == m_builtScale || m_shapeDirty) return;
    if (!m_shape || !rescaleShape(*m_shape, scale)) {
        m_shapeDirty = true;
        return;
    }
    m_builtScale = scale;
    if (!m_body) return;
    // Scaling in place skips ConfigureBody, so inertia and bounds need refreshing here.
    updateMassProps();
    if (m_inWorld) m_world->World()->updateSingleAabb(m_body.get());
}

void Collider::applyLayer() {
    m_syncedLayer = GetNode() ? GetNode()->Layer() : 0;
    m_body->setUserIndex(m_syncedLayer);
}

void Collider::BodyPoseFromNode(glm::vec3& position, glm::quat& rotation) const {
    Node* node = GetNode();
    rotation = node->Rotation();
    // The centre is scaled, then rotated: an unrotated node at (10, 0, 0) with scale 2 and centre
    // (0, 1, 0) puts the body at (10, 2, 0).
    position = node->Position() + rotation * (LocalCenter() * node->LossyScale());
}

void Collider::PlaceBody(bool teleport) {
    if (!m_body || !GetNode()) return;
    glm::vec3 p;
    glm::quat q;
    BodyPoseFromNode(p, q);
    btTransform t(btQuaternion(q.x, q.y, q.z, q.w), toBt(p));
    m_body->setWorldTransform(t);
    if (teleport) m_body->setInterpolationWorldTransform(t);
    m_syncedVersion = GetNode()->TransformVersion();
    if (m_inWorld) {
        m_world->World()->updateSingleAabb(m_body.get());
        if (IsDynamic()) m_body->activate(true);
    }
}

void Collider::SyncFromNode() {
    if (!m_inWorld) return;
    Node* node = GetNode();
    const std::uint32_t version = node->TransformVersion();
    const bool moved = version != m_syncedVersion;
    if (sourceChanged()) m_shapeDirty = true;
    if (!moved && node->Layer() == m_syncedLayer && !m_shapeDirty) return;
    // Comes before the dirty check because a scale that cannot be applied in place marks the shape
    // for a rebuild.
    if (moved) followScale();
    if (m_shapeDirty || node->Layer() != m_syncedLayer) {
        ConfigureBody();
        if (!moved) PlaceBody(true);
    }
    if (!moved) return;

    btVector3 oldMin, oldMax;
    const bool support = !IsDynamic();
    if (support) m_body->getAabb(oldMin, oldMax);
    // A node moved from outside is a teleport, never a sweep.
    PlaceBody(true);
    if (support) {
        // Dynamic bodies that slept on this collider's old or new place must notice the move.
        btVector3 newMin, newMax;
        m_body->getAabb(newMin, newMax);
        // Joins both boxes: a move from x 0..1 to x 5..6 wakes bodies in 0..6, including those
        // along the way.
        oldMin.setMin(newMin);
        oldMax.setMax(newMax);
        m_world->WakeBodiesIn({oldMin.x(), oldMin.y(), oldMin.z()}, {oldMax.x(), oldMax.y(), oldMax.z()});
    }
}

void Collider::WriteToNode() {
    // Sleeping bodies have not moved, so their nodes are left untouched.
    if (!m_inWorld || !IsDynamic() || !m_body->isActive()) return;
    Node* node = GetNode();
    const btTransform& t = m_body->getWorldTransform();
    btQuaternion bq = t.getRotation();
    glm::quat q(bq.w(), bq.x(), bq.y(), bq.z());
    glm::vec3 p(t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z());
    // Undoes BodyPoseFromNode by subtracting the rotated, scaled centre.
    node->SetPositionAndRotation(p - q * (LocalCenter() * node->LossyScale()), q);
    // Recording the version of this write keeps SyncFromNode from taking it for an outside move
    // and teleporting the body.
    m_syncedVersion = node->TransformVersion();
    // A clean node gets its version bumped when a parent moves later; a dirty one might not.
    node->LocalToWorld();
}

bool Collider::GetWorldBounds(glm::vec3& min, glm::vec3& max) {
    // On false, min and max are left unchanged.
    if (!m_inWorld) return false;
    SyncFromNode();
    btVector3 a, b;
    m_body->getAabb(a, b);
    min = {a.x(), a.y(), a.z()};
    max = {b.x(), b.y(), b.z()};
    return true;
}

}  // namespace engine

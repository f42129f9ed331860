/*
 * Controls one Bullet body through the collider that carries it. Settings are stored here and take
 * effect when the collider configures its body again, while velocities go straight to and from
 * Bullet as long as a body exists and otherwise wait in the fields. Enabling offers this component
 * to a free collider on the node, and Attach and Detach keep the link current. Requested moves and
 * drag wait for ApplyPendingBeforeStep, which has to run before the simulation advances.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"

namespace engine {

TT_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::Serialize(Archive& a) {
    a("m_Mass", m_Mass);
    a("m_Drag", m_Drag);
    a("m_AngularDrag", m_AngularDrag);
    a("m_UseGravity", m_UseGravity);
    a("m_IsKinematic", m_IsKinematic);
    a("m_Constraints", m_Constraints);
    if (a.IsLoading()) {
        // A loaded mass of 0 becomes 0.0001: Bullet takes zero mass as static, and AddImpulse
        // divides by the mass.
        m_Mass = std::max(m_Mass, 1e-4f);
        reconfigure();
    }
}

void Rigidbody::OnEnable() {
    if (m_collider || !GetNode()) return;
    for (Collider* c : GetNode()->GetComponents<Collider>()) {
        // The first live collider that no other rigid body has claimed wins; the rest of the
        // node's colliders are left as they are.
        if (c->IsActiveAndEnabled() && c->InWorld() && !c->AttachedRigidbody()) {
            c->SetRigidbody(this);
            return;
        }
    }
}

void Rigidbody::OnDisable() {
    if (!m_collider) return;
    // Read while the collider is still linked: once the link is gone the getters return these
    // fields, not Bullet's values.
    m_velocity = Velocity();
    m_angularVelocity = AngularVelocity();
    Collider* c = m_collider;
    // Cleared before the collider is told, so a Detach arriving during that call finds no match
    // and cannot overwrite the saved velocities or pick another collider.
    m_collider = nullptr;
    c->SetRigidbody(nullptr);
}

void Rigidbody::Attach(Collider* collider) { m_collider = collider; }

void Rigidbody::Detach(Collider* collider) {
    if (m_collider != collider) return;
    // Saves the motion for the next collider; a kinematic or missing body saves zero.
    m_velocity = collider->Body() && !m_IsKinematic ? toGlm(collider->Body()->getLinearVelocity()) : glm::vec3(0.f);
    m_angularVelocity =
        collider->Body() && !m_IsKinematic ? toGlm(collider->Body()->getAngularVelocity()) : glm::vec3(0.f);
    m_collider = nullptr;
    // Another live collider on the node takes over the body.
    if (IsActiveAndEnabled() && GetNode())
        for (Collider* c : GetNode()->GetComponents<Collider>())
            if (c != collider && c->IsActiveAndEnabled() && c->InWorld() && !c->AttachedRigidbody()) {
                c->SetRigidbody(this);
                return;
            }
}

void Rigidbody::reconfigure() {
    if (m_collider) m_collider->ConfigureBody();
}

void Rigidbody::SetMass(float mass) {
    m_Mass = std::max(mass, 1e-4f);
    reconfigure();
}

void Rigidbody::SetUseGravity(bool use) {
    if (m_UseGravity == use) return;
    m_UseGravity = use;
    reconfigure();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // Setting the same value again returns here, so it does not stop a moving body.
    if (m_IsKinematic == kinematic) return;
    m_IsKinematic = kinematic;
    // A body made kinematic stops where it is; one made dynamic starts from rest.
    m_velocity = glm::vec3(0.f);
    m_angularVelocity = glm::vec3(0.f);
    if (m_collider) {
        m_collider->ConfigureBody();
        // Bullet holds velocities of its own, so clearing the fields alone would leave the old
        // motion in the body.
        if (btRigidBody* body = m_collider->Body()) {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
}

void Rigidbody::SetConstraints(int constraints) {
    m_Constraints = constraints;
    reconfigure();
}

glm::vec3 Rigidbody::Velocity() const {
    // Bullet's value comes first because contacts and gravity change it during a step without
    // touching the field.
    if (m_collider && m_collider->Body() && !m_IsKinematic) return toGlm(m_collider->Body()->getLinearVelocity());
    return m_IsKinematic ? glm::vec3(0.f) : m_velocity;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
    if (m_IsKinematic) return;
    m_velocity = v;
    if (m_collider && m_collider->Body()) {
        m_collider->Body()->setLinearVelocity(toBt(v));
        // Bullet does not move a sleeping body, so without this the new velocity would show no
        // effect until something else woke it.
        m_collider->Body()->activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    if (m_collider && m_collider->Body() && !m_IsKinematic) return toGlm(m_collider->Body()->getAngularVelocity());
    return m_IsKinematic ? glm::vec3(0.f) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    if (m_IsKinematic) return;
    m_angularVelocity = w;
    if (m_collider && m_collider->Body()) {
        m_collider->Body()->setAngularVelocity(toBt(w));
        m_collider->Body()->activate(true);
    }
}

void Rigidbody::AddForce(const glm::vec3& force) {
    // A force needs a body to act on and is dropped without one, whereas AddImpulse still changes
    // the stored velocity.
    if (m_IsKinematic || !m_collider || !m_collider->Body()) return;
    m_collider->Body()->applyCentralForce(toBt(force));
    m_collider->Body()->activate(true);
}

void Rigidbody::AddImpulse(const glm::vec3& impulse) {
    if (m_IsKinematic) return;
    if (!m_collider || !m_collider->Body()) {
        // With no body yet the impulse turns into stored velocity: 6 N s on 2 kg adds 3 m/s.
        m_velocity += impulse / m_Mass;
        return;
    }
    m_collider->Body()->applyCentralImpulse(toBt(impulse));
    m_collider->Body()->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque) {
    if (m_IsKinematic || !m_collider || !m_collider->Body()) return;
    m_collider->Body()->applyTorque(toBt(torque));
    m_collider->Body()->activate(true);
}

void Rigidbody::MovePosition(const glm::vec3& position) {
    // Only the latest request counts: a second call before the step replaces the first.
    m_movePosition = position;
    m_hasMovePosition = true;
}

void Rigidbody::MoveRotation(const glm::quat& rotation) {
    m_moveRotation = glm::normalize(rotation);
    m_hasMoveRotation = true;
}

void Rigidbody::ApplyPendingBeforeStep(float dt) {
    // Without a body the requested moves stay pending for a later step.
    if (!m_collider || !m_collider->Body()) return;
    btRigidBody* body = m_collider->Body();
    if (m_hasMovePosition || m_hasMoveRotation) {
        Node* node = GetNode();
        if (m_hasMovePosition) node->SetPosition(m_movePosition);
        if (m_hasMoveRotation) node->SetRotation(m_moveRotation);
        m_hasMovePosition = m_hasMoveRotation = false;
        // Kinematic bodies keep their motion history so Bullet derives a velocity for contacts.
        m_collider->PlaceBody(!m_IsKinematic);
    }
    if (!m_IsKinematic && body->isActive() && dt > 0.f) {
        // With drag 2 and a step of 0.02 s the factor is 1 / 1.04, so 10 m/s drops to about 9.6.
        // The divisor is above 1, so even a huge drag slows the body without reversing it.
        if (m_Drag > 0.f) body->setLinearVelocity(body->getLinearVelocity() * (1.f / (1.f + m_Drag * dt)));
        if (m_AngularDrag > 0.f)
            body->setAngularVelocity(body->getAngularVelocity() * (1.f / (1.f + m_AngularDrag * dt)));
    }
}

void Rigidbody::Sleep() {
    if (m_IsKinematic || !m_collider || !m_collider->Body()) return;
    btRigidBody* body = m_collider->Body();
    // Cleared first, so that the body does not resume its old motion when woken.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (m_collider && m_collider->Body()) m_collider->Body()->activate(true);
}

bool Rigidbody::IsSleeping() const {
    if (m_IsKinematic || !m_collider || !m_collider->Body()) return false;
    return m_collider->Body()->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine

#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {

class Collider;

// Axes a rigid body may not move or turn about (bit flags, combined in `m_Constraints`).
struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 1 << 1;
    static constexpr int FreezePositionY = 1 << 2;
    static constexpr int FreezePositionZ = 1 << 3;
    static constexpr int FreezeRotationX = 1 << 4;
    static constexpr int FreezeRotationY = 1 << 5;
    static constexpr int FreezeRotationZ = 1 << 6;
    static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

// Makes the first collider on its node a simulated body. Dynamic bodies move their node;
// kinematic ones follow it. Velocities are world space, angular velocity in radians per second.
class Rigidbody final : public Component {
    TT_TYPE(Rigidbody)
public:
    float Mass() const { return m_Mass; }
    void SetMass(float mass);
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    // Linear drag: each step velocity is multiplied by 1 / (1 + drag * dt).
    float Drag() const { return m_Drag; }
    void SetDrag(float drag) { m_Drag = drag < 0.f ? 0.f : drag; }
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag) { m_AngularDrag = drag < 0.f ? 0.f : drag; }
    int Constraints() const { return m_Constraints; }
    void SetConstraints(int constraints);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    // Force applied over the next physics step (newtons).
    void AddForce(const glm::vec3& force);
    // Instant change of momentum (newton seconds).
    void AddImpulse(const glm::vec3& impulse);
    void AddTorque(const glm::vec3& torque);
    // Moves the body to a world position at the next step (kinematic bodies carry contacts along).
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    Collider* AttachedCollider() const { return m_collider; }

    void Serialize(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    // --- used by PhysicsWorld and Collider ------------------------------------------------
    void Attach(Collider* collider);
    void Detach(Collider* collider);
    void ApplyPendingBeforeStep(float dt);

private:
    void reconfigure();

    float m_Mass = 1.f;
    float m_Drag = 0.f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int m_Constraints = RigidbodyConstraints::None;

    Collider* m_collider = nullptr;
    // Kept while no collider carries the body, and handed over when one attaches.
    glm::vec3 m_velocity{0.f};
    glm::vec3 m_angularVelocity{0.f};
    bool m_hasMovePosition = false;
    bool m_hasMoveRotation = false;
    glm::vec3 m_movePosition{0.f};
    glm::quat m_moveRotation{1.f, 0.f, 0.f, 0.f};
};

}  // namespace engine

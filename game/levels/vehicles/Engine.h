#pragma once
#include <functional>

#include <glm/vec3.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class ParticleSystem;
class Node;
}  // namespace engine

namespace GameplayLogic::Matching::VehicleReceiverLogic {

// Drives a full vehicle off: smoke and a shaking idle, then a turn towards the moving point and a
// drive there; calls the end action on arrival.
class Engine : public engine::Behaviour {
    TT_TYPE(Engine)
public:
    static constexpr float k_IdleTime = 1.f;
    static constexpr float k_MovingTime = 2.f;
    static constexpr float k_RotatingTime = 1.f;

    // "SmokeVFX", "SmokeExplosionDark" and "MovingPoint" among the descendants.
    void setRefs() override;
    void OnDisable() override;

    // Smoke and shake now, the drive one second later; `onEnd` (may be empty) on arrival. An
    // ignition while a drive is still on its way waits for that arrival, then starts.
    virtual void Ignite(std::function<void()> onEnd);

    // World position of the moving point (the vehicle's own position without one).
    glm::vec3 TargetPosition() const;
    void SetMovingPoint(const glm::vec3& position);
    // The point for the drive after the current one: kept until the vehicle has arrived when it is
    // ignited, set at once otherwise.
    void SetNextMovingPoint(const glm::vec3& position);
    // Ignited and not yet arrived.
    bool IsDriving() const { return m_IsIgnited; }

    engine::Node* MovingPoint() const { return m_MovingPoint.Get(); }
    engine::ParticleSystem* SmokeVFX() const { return m_SmokeVFX.Get(); }
    bool IsMoving() const { return m_IsMoving; }

protected:
    // Called when the turn towards the moving point has finished.
    virtual void onStartRotated() {}

    engine::Handle<engine::ParticleSystem> m_SmokeVFX;
    engine::Handle<engine::ParticleSystem> m_SmokeExplosionVFX;
    engine::Handle<engine::Node> m_MovingPoint;
    std::function<void()> m_OnEndMoving;

private:
    void startMoving();
    void onDestination();
    void stopEffects();

    bool m_IsMoving = false;
    bool m_IsIgnited = false;
    // Bumped when the vehicle leaves play, so an idle wait from before never drives it again.
    int m_Ignitions = 0;
    bool m_HasPendingIgnition = false;
    std::function<void()> m_PendingOnEnd;
    bool m_HasPendingPoint = false;
    glm::vec3 m_PendingPoint{0.f};
};

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic

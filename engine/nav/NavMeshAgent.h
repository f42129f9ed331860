#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {

class NavMeshSurface;

// Walks its node over a baked surface (one Detour crowd agent) and turns it to face its motion.
// Disabling stops it where it is; enabling places it on the surface again at the node's position.
// Moving the node from outside while enabled warps the agent there.
class NavMeshAgent final : public Component {
    TT_TYPE(NavMeshAgent)
public:
    float Speed() const { return m_Speed; }
    void SetSpeed(float speed);
    float Acceleration() const { return m_Acceleration; }
    void SetAcceleration(float acceleration);
    // Degrees per second.
    float AngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { m_AngularSpeed = degreesPerSecond; }
    float StoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float d) { m_StoppingDistance = d < 0.f ? 0.f : d; }
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);

    // Asks for a path to the nearest walkable point; false when the agent is disabled or the
    // point is nowhere near a surface. Before the surface is baked the request waits for it.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 Destination() const { return m_destination; }
    void ResetPath();
    // Walking distance left along the path (0 once arrived or without a path).
    float RemainingDistance() const;
    bool HasPath() const;
    bool PathPending() const { return m_pendingDestination; }
    bool IsStopped() const { return m_IsStopped; }
    void SetIsStopped(bool stopped);
    // Puts the agent at a point of the surface at once; false when there is no surface there.
    bool Warp(const glm::vec3& position);
    glm::vec3 Velocity() const;
    bool IsOnNavMesh() const { return m_crowdIndex >= 0; }

    void Serialize(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    // --- used by the navigation system ----------------------------------------------------
    NavMeshSurface* Surface() const { return m_surface; }
    // Joins a crowd if not in one (or if its surface was re-baked) and applies waiting requests.
    void Prepare();
    // Copies the crowd's result to the node after the crowd stepped.
    void AfterCrowdStep(float dt);
    // The surface went away or is re-baked.
    void LeaveSurface();

private:
    bool join(const glm::vec3& position);
    void applyParams();
    bool requestMove();

    float m_Speed = 3.5f;
    float m_Acceleration = 8.f;
    float m_AngularSpeed = 120.f;
    float m_StoppingDistance = 0.f;
    float m_Radius = 0.5f;
    float m_Height = 2.f;
    bool m_IsStopped = false;

    NavMeshSurface* m_surface = nullptr;
    std::uint32_t m_surfaceVersion = 0;
    int m_crowdIndex = -1;
    glm::vec3 m_destination{0.f};
    bool m_hasDestination = false;
    bool m_pendingDestination = false;
    bool m_arrived = false;
    glm::vec3 m_lastWritten{0.f};
    std::uint32_t m_lastWrittenVersion = 0;
    bool m_pendingWarp = false;
    glm::vec3 m_warpTarget{0.f};
    // Without Detour: the straight walk's velocity and whether it is under way (unread with Detour).
    glm::vec3 m_velocity{0.f};
    [[maybe_unused]] bool m_moving = false;
};

}  // namespace engine

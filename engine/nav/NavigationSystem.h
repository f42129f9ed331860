#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/System.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;

// Bakes surfaces that asked for it, then steps their crowds with the frame's scaled time and
// moves every agent's node. Runs after the per-frame calls, so a bake sees the frame's activations.
class NavigationSystem final : public System {
public:
    const char* SystemName() const override { return "NavigationSystem"; }
    void AfterUpdate() override;
    void OnSceneCleared() override;

    // The current runtime's system, created and registered on first use (null without a runtime).
    static NavigationSystem* Obtain();
    static NavigationSystem* Current();

    // Steps by an explicit time (benchmarks, tests); AfterUpdate uses Time::DeltaTime().
    void Step(float dt);
    // The first built surface that has walkable ground near a position.
    NavMeshSurface* SurfaceAt(const glm::vec3& position) const;
    // Bakes every surface that asked for a bake.
    void BuildPending();

    void AddSurface(NavMeshSurface* surface);
    void RemoveSurface(NavMeshSurface* surface);
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    const std::vector<NavMeshAgent*>& Agents() const { return m_agents; }

private:
    std::vector<NavMeshSurface*> m_surfaces;
    std::vector<NavMeshAgent*> m_agents;
};

}  // namespace engine

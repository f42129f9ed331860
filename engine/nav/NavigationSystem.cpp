/*
 * Holds plain pointers to surfaces and agents without owning them, and drives them in a fixed
 * order on each step. Pending bakes come first, then agent preparation, the crowd updates and the
 * agents' follow-up, so agents prepare against freshly baked surfaces. Clearing the scene drops
 * the pointers and deletes nothing.
 */
#include "engine/nav/NavigationSystem.h"

#include "engine/nav/NavMeshSurface.h"
#if TT_HAVE_DETOUR
#include <DetourCrowd.h>
#endif

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

NavigationSystem* NavigationSystem::Current() { return Runtime::GetSystem<NavigationSystem>(); }

NavigationSystem* NavigationSystem::Obtain() {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) return nullptr;
    if (auto* nav = runtime->Get<NavigationSystem>()) return nav;
    return runtime->AddSystem<NavigationSystem>();
}

void NavigationSystem::AfterUpdate() { Step(Time::DeltaTime()); }

void NavigationSystem::OnSceneCleared() {
    m_surfaces.clear();
    m_agents.clear();
}

void NavigationSystem::BuildPending() {
    // Indexing stays valid if a call inside the loop appends to the vector, where an iterator
    // could dangle.
    for (std::size_t i = 0; i < m_surfaces.size(); ++i)
        if (m_surfaces[i]->NeedsBuild()) m_surfaces[i]->Build();
}

void NavigationSystem::Step(float dt) {
    BuildPending();
    for (std::size_t i = 0; i < m_agents.size(); ++i) m_agents[i]->Prepare();
    // A zero step still bakes and prepares agents, but moves no crowd.
    if (dt <= 0.f) return;
#if TT_HAVE_DETOUR
    for (NavMeshSurface* s : m_surfaces)
        if (s->Crowd()) s->Crowd()->update(dt, nullptr);
#endif
    for (std::size_t i = 0; i < m_agents.size(); ++i) m_agents[i]->AfterCrowdStep(dt);
}

NavMeshSurface* NavigationSystem::SurfaceAt(const glm::vec3& position) const {
    glm::vec3 ignored;
    // Registration order decides between overlapping surfaces. One awaiting a rebake is passed
    // over, even if its old mesh is still there.
    for (NavMeshSurface* s : m_surfaces)
        if (s->IsBuilt() && !s->NeedsBuild() && s->SamplePosition(position, ignored)) return s;
    return nullptr;
}

void NavigationSystem::AddSurface(NavMeshSurface* surface) {
    if (std::find(m_surfaces.begin(), m_surfaces.end(), surface) == m_surfaces.end()) m_surfaces.push_back(surface);
}

void NavigationSystem::RemoveSurface(NavMeshSurface* surface) { std::erase(m_surfaces, surface); }

void NavigationSystem::AddAgent(NavMeshAgent* agent) {
    if (std::find(m_agents.begin(), m_agents.end(), agent) == m_agents.end()) m_agents.push_back(agent);
}

void NavigationSystem::RemoveAgent(NavMeshAgent* agent) { std::erase(m_agents, agent); }

}  // namespace engine

/*
 * Steps the registered particle systems after the late update and later appends their billboards
 * to the renderer's world draw list. Systems are held through handles, so one that has gone away
 * reads as null and is dropped at the next update.
 */
#include "engine/particles/ParticleSimulator.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace engine {

ParticleSimulator* ParticleSimulator::Obtain() {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) return nullptr;
    if (auto* simulator = runtime->Get<ParticleSimulator>()) return simulator;
    return runtime->AddSystem<ParticleSimulator>();
}

// Both systems belong to the same runtime and die with it, so the source is never removed.
void ParticleSimulator::joinRenderer() {
    // Called on every late update, so a renderer that appears later is still joined, and joined
    // once.
    if (m_joinedRenderer) return;
    if (auto* renderer = Runtime::GetSystem<RenderSystem>()) {
        renderer->AddWorldSource(this);
        m_joinedRenderer = true;
    }
}

void ParticleSimulator::Add(ParticleSystem* system) {
    if (!system) return;
    // A second entry would simulate the system twice per frame.
    for (const auto& h : m_systems)
        if (h.Get() == system) return;
    m_systems.emplace_back(system);
}

void ParticleSimulator::AfterLateUpdate() {
    joinRenderer();
    // Purging first lets the loop below dereference each handle without a null check.
    std::erase_if(m_systems, [](const Handle<ParticleSystem>& h) { return !h || h->IsDestroyRequested(); });
    const float dt = Time::DeltaTime();
    for (const auto& h : m_systems)
        if (h->IsActiveAndEnabled()) h->Simulate(dt);
}

void ParticleSimulator::BuildWorldDrawList(WorldDrawList& list) {
    // Handles are tested again here because a system may have gone since the last purge.
    for (const auto& h : m_systems)
        if (h && h->IsActiveAndEnabled()) h->AppendBillboards(list);
}

}  // namespace engine

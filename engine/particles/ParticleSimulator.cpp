#include "engine/particles/ParticleSimulator.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

void ParticleSimulator::Add(ParticleSystem* system) {
    if (!system) return;
    for (const auto& h : m_systems)
        if (h.Get() == system) return;
    m_systems.emplace_back(system);
}

void ParticleSimulator::AfterLateUpdate() {
    std::erase_if(m_systems, [](const Handle<ParticleSystem>& h) { return !h || h->IsDestroyRequested(); });
    const float dt = Time::DeltaTime();
    for (const auto& h : m_systems)
        if (h->IsActiveAndEnabled()) h->Simulate(dt);
}

void ParticleSimulator::BuildWorldDrawList(WorldDrawList& list) {
    for (const auto& h : m_systems)
        if (h && h->IsActiveAndEnabled()) h->AppendBillboards(list);
}

}  // namespace engine

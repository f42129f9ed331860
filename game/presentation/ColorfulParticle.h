#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"

namespace GameplayLogic::Presentation {

// Recolours every particle system of one effect at once, so one effect takes the colour of
// whatever set it off.
class ColorfulParticle : public engine::Behaviour {
    TT_TYPE(ColorfulParticle)
public:
    void Serialize(engine::Archive& a) override { a("m_ParticleSystems", m_ParticleSystems); }
    // Every system on the node and below, inactive ones included, in hierarchy order.
    void setRefs() override;

    // Each system keeps its own alpha; a positive increment brightens the channels (clamped).
    void ChangeColor(const glm::vec4& color, float brightnessIncrement);
    // The root system plays its children with it.
    void Play();

    engine::ParticleSystem* m_Main() const { return m_ParticleSystems.empty() ? nullptr : m_ParticleSystems.front().Get(); }
    const std::vector<engine::Handle<engine::ParticleSystem>>& ParticleSystems() const { return m_ParticleSystems; }

private:
    std::vector<engine::Handle<engine::ParticleSystem>> m_ParticleSystems;
};

}  // namespace GameplayLogic::Presentation

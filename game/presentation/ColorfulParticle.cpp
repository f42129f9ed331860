/*
 * Gathers an effect's particle systems and tints them together. setRefs or loading must have
 * filled the list before ChangeColor and Play have any effect; Play starts only the first entry.
 */
#include "game/presentation/ColorfulParticle.h"

#include <glm/common.hpp>

namespace GameplayLogic::Presentation {

void ColorfulParticle::setRefs() {
    m_ParticleSystems.clear();
    if (engine::Node* node = GetNode())
        for (engine::ParticleSystem* system : node->GetComponentsInChildren<engine::ParticleSystem>(true))
            m_ParticleSystems.emplace_back(system);
}

void ColorfulParticle::ChangeColor(const glm::vec4& color, float brightnessIncrement) {
    glm::vec3 rgb(color);
    // A channel of 0.9 raised by 0.2 stops at 1. Zero or negative increments leave the colour as
    // given, unclamped.
    if (brightnessIncrement > 0.f) rgb = glm::clamp(rgb + glm::vec3(brightnessIncrement), glm::vec3(0.f), glm::vec3(1.f));
    for (const engine::Handle<engine::ParticleSystem>& handle : m_ParticleSystems)
        if (engine::ParticleSystem* system = handle.Get()) system->StartColor = glm::vec4(rgb, system->StartColor.a);
}

void ColorfulParticle::Play() {
    if (engine::ParticleSystem* main = m_Main()) main->Play();
}

}  // namespace GameplayLogic::Presentation

TT_REGISTER_COMPONENT(GameplayLogic::Presentation::ColorfulParticle)

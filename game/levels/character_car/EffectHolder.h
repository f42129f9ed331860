#pragma once
#include <glm/vec4.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "game/presentation/ColorfulParticle.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

// The effects a walking character carries: smoke, question mark, fire trail and cool sparkle that
// travel with it, the explosion it leaves behind and the coloured puff of sitting down.
class EffectHolder : public engine::Behaviour {
    TT_TYPE(EffectHolder)
public:
    engine::Handle<engine::ParticleSystem> SmokeVFX;
    engine::Handle<engine::ParticleSystem> QuestionVFX;
    engine::Handle<engine::ParticleSystem> FireTrailVFX;
    engine::Handle<engine::ParticleSystem> CoolVFX;

    void Serialize(engine::Archive& a) override;
    // Each effect is the first descendant of its own name.
    void setRefs() override;

    // The explosion stays where the character was; smoke and fire trail fly with it.
    void Explode();
    void PlaySitEffect(const glm::vec4& color);

    engine::ParticleSystem* ExplosionVFX() const { return m_ExplosionVFX.Get(); }
    Presentation::ColorfulParticle* SoftBodySlam() const { return m_SoftBodySlam.Get(); }

    // Added to each channel of the sit puff so it reads brighter than the character.
    static constexpr float k_SitBrightnessIncrement = 0.2f;

private:
    engine::Handle<engine::ParticleSystem> m_ExplosionVFX;
    engine::Handle<Presentation::ColorfulParticle> m_SoftBodySlam;
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching

/*
 * Finds a character's effects by node name and plays them on request. The handles are filled by
 * setRefs, and an effect that was not found is skipped when its turn comes, so a character may
 * carry only some of them. Explode and PlaySitEffect are independent of each other and can be
 * called in either order.
 */
#include "game/levels/character_car/EffectHolder.h"

#include "game/core/FindingChildExtension.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

using SDK::Extensions::FindingChildExtension;

void EffectHolder::Serialize(engine::Archive& a) {
    a("SmokeVFX", SmokeVFX);
    a("QuestionVFX", QuestionVFX);
    a("FireTrailVFX", FireTrailVFX);
    a("CoolVFX", CoolVFX);
    a("m_ExplosionVFX", m_ExplosionVFX);
    a("m_SoftBodySlam", m_SoftBodySlam);
}

void EffectHolder::setRefs() {
    engine::Node* node = GetNode();
    SmokeVFX = FindingChildExtension::FindDeepChild<engine::ParticleSystem>(node, "SmokeVFX");
    QuestionVFX = FindingChildExtension::FindDeepChild<engine::ParticleSystem>(node, "QuestionVFX");
    FireTrailVFX = FindingChildExtension::FindDeepChild<engine::ParticleSystem>(node, "FireTrailVFX");
    CoolVFX = FindingChildExtension::FindDeepChild<engine::ParticleSystem>(node, "CoolVFX");
    m_ExplosionVFX = FindingChildExtension::FindDeepChild<engine::ParticleSystem>(node, "ExplosionVFX");
    m_SoftBodySlam = FindingChildExtension::FindDeepChild<Presentation::ColorfulParticle>(node, "SoftBodySlam");
}

void EffectHolder::Explode() {
    if (engine::ParticleSystem* explosion = m_ExplosionVFX.Get()) {
        engine::Node* effect = explosion->GetNode();
        const glm::vec3 where = GetNode()->Position();
        // Detached from the character so that it no longer follows it. The handle still points to
        // the effect, so a later Explode moves the same one to the character's new position
        // instead of making another.
        effect->SetParent(nullptr, true);
        effect->SetPosition(where);
        explosion->Play();
    }
    if (engine::ParticleSystem* smoke = SmokeVFX.Get()) smoke->Play();
    if (engine::ParticleSystem* trail = FireTrailVFX.Get()) trail->Play();
}

void EffectHolder::PlaySitEffect(const glm::vec4& color) {
    Presentation::ColorfulParticle* slam = m_SoftBodySlam.Get();
    if (!slam) return;
    // Coloured before Play, so the puff starts in the sitting character's colour.
    slam->ChangeColor(color, k_SitBrightnessIncrement);
    slam->Play();
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CharacterCarMatching::EffectHolder)

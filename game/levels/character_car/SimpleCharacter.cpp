#include "game/levels/character_car/SimpleCharacter.h"

#include "engine/render/Material.h"
#include "game/core/FindingChildExtension.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

void SimpleCharacter::Serialize(engine::Archive& a) {
    CharacterBase::Serialize(a);
    a("m_Visual", m_Visual);
}

glm::vec4 SimpleCharacter::Color() const {
    const engine::MeshRenderer* visual = m_Visual.Get();
    const engine::Material* material = visual ? visual->SharedMaterial() : nullptr;
    return material ? material->Color() : glm::vec4(1.f);
}

void SimpleCharacter::setRefs() {
    CharacterBase::setRefs();
    m_Visual = SDK::Extensions::FindingChildExtension::FindDeepChild<engine::MeshRenderer>(GetNode(), "Man");
    m_Cap = SDK::Extensions::FindingChildExtension::FindDeepChild<engine::MeshRenderer>(GetNode(), "Cap");
}

void SimpleCharacter::OnEnable() {
    CharacterBase::OnEnable();
    // A figure without a gender of its own takes its skin from the men's looks (the same tones).
    wearSkin(true);
    if (engine::MeshRenderer* visual = m_Visual.Get(); visual && m_Config && m_Config->CharacterMaterial)
        visual->SetSharedMaterial(m_Config->CharacterMaterial);
    // The cap repeats the colour on the head, which is what the car camera sees from above.
    if (engine::MeshRenderer* cap = m_Cap.Get(); cap && m_Config && m_Config->CharacterMaterial)
        cap->SetSharedMaterial(m_Config->CharacterMaterial);
}

void SimpleCharacter::setVisualLayer(int layer) {
    if (engine::MeshRenderer* visual = m_Visual.Get()) visual->GetNode()->SetLayer(layer);
    if (engine::MeshRenderer* cap = m_Cap.Get()) cap->GetNode()->SetLayer(layer);
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CharacterCarMatching::SimpleCharacter)

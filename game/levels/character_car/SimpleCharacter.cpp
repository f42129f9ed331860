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
}

void SimpleCharacter::OnEnable() {
    CharacterBase::OnEnable();
    if (engine::MeshRenderer* visual = m_Visual.Get(); visual && m_Config && m_Config->CharacterMaterial)
        visual->SetSharedMaterial(m_Config->CharacterMaterial);
}

void SimpleCharacter::setVisualLayer(int layer) {
    if (engine::MeshRenderer* visual = m_Visual.Get()) visual->GetNode()->SetLayer(layer);
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CharacterCarMatching::SimpleCharacter)

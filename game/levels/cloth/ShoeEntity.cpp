/*
 * Ties the shoe slot to the character's bare feet, which are looked up once and shown when the
 * shoes are hidden.
 */
#include "game/levels/cloth/ShoeEntity.h"

#include "engine/core/Node.h"
#include "game/core/FindingChildExtension.h"

namespace GameplayLogic::Matching::ClothMatching {

void ShoeEntity::setRefs() {
    // Set before the base call, so the type is already right while that runs.
    ClothType = eClothType::Shoes;
    ClothEntity::setRefs();
    if (engine::Node* character = characterNode())
        m_Feet = SDK::Extensions::FindingChildExtension::FindDeepChild(character, "FOOT");
}

void ShoeEntity::Hide() {
    ClothEntity::Hide();
    if (engine::Node* feet = m_Feet.Get()) feet->SetActive(true);
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::ShoeEntity)

/*
 * Rebuilds the list of standing places from the node's direct children, keeping their order, so
 * Amount equals the number of children.
 */
#include "game/levels/cloth/CharacterPointData.h"

#include "engine/core/Node.h"

namespace GameplayLogic::Matching::ClothMatching {

void CharacterPointData::setRefs() {
    m_Points.clear();
    for (const auto& child : GetNode()->Children()) m_Points.emplace_back(child.get());
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::CharacterPointData)

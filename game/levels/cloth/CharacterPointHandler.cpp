/*
 * Deals point layouts at random from a working copy of the full list and refills that copy once it
 * has run out.
 */
#include "game/levels/cloth/CharacterPointHandler.h"

#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "game/levels/cloth/CharacterPointData.h"

namespace GameplayLogic::Matching::ClothMatching {

void CharacterPointHandler::setRefs() {
    m_RawCharacterPointData.clear();
    for (CharacterPointData* layout : GetNode()->GetComponentsInChildren<CharacterPointData>(true))
        m_RawCharacterPointData.emplace_back(layout);
}

// With three layouts, three calls give each of them once; the fourth call refills the copy first,
// so a layout can follow itself across that border. Returns null when there are no layouts.
CharacterPointData* CharacterPointHandler::GetPointData() {
    if (m_CharacterPointData.empty()) m_CharacterPointData = m_RawCharacterPointData;
    if (m_CharacterPointData.empty()) return nullptr;
    const int index = engine::Random::Range(0, static_cast<int>(m_CharacterPointData.size()));
    CharacterPointData* layout = m_CharacterPointData[static_cast<std::size_t>(index)].Get();
    m_CharacterPointData.erase(m_CharacterPointData.begin() + index);
    return layout;
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::CharacterPointHandler)

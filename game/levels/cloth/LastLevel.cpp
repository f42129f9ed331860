/*
 * Picks a point layout and a gender each time the level is enabled, then hands over to the common
 * cloth level start. LastLevelClothRandomizer reads both choices back through CharacterAmount and
 * IsUsedMan.
 */
#include "game/levels/cloth/LastLevel.h"

#include "engine/content/ContentReport.h"
#include "engine/core/Node.h"
#include "game/levels/cloth/CharacterPointData.h"
#include "game/levels/cloth/CharacterPointHandler.h"
#include "game/levels/cloth/ClothRandomizer.h"
#include "game/levels/cloth/GenderRandomizer.h"

namespace GameplayLogic::Matching::ClothMatching {

void LastLevel::setRefs() {
    ClothMatchingLevel::setRefs();
    m_CharacterPointHandler = GetNode()->GetComponentInChildren<CharacterPointHandler>(true);
    m_GenderRandomizer = GetNode()->GetComponent<GenderRandomizer>();
}

void LastLevel::CheckContent(engine::ContentReport& report) const {
    if (!m_ClothRandomizer) report.Problem("the last level needs a LastLevelClothRandomizer on its root node");
    if (!m_CharacterPointHandler) report.Problem("the last level needs a CharacterPointHandler among its children");
    if (!m_GenderRandomizer) report.Problem("the last level needs a GenderRandomizer on its root node");
}

int LastLevel::CharacterAmount() const {
    const CharacterPointData* points = m_CharacterPointData.Get();
    // Zero without a layout, so the randomizer then asks for no outfits.
    return points ? points->Amount() : 0;
}

void LastLevel::OnEnable() {
    // Layout and gender must be settled before the base OnEnable, so that anything it starts sees
    // the values of this play and not the previous one.
    if (CharacterPointHandler* layouts = m_CharacterPointHandler.Get()) m_CharacterPointData = layouts->GetPointData();
    if (GenderRandomizer* gender = m_GenderRandomizer.Get()) gender->GetGender(m_IsUsedMan);
    ClothMatchingLevel::OnEnable();
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::LastLevel)

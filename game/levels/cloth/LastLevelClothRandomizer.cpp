/*
 * Fills the outfit list from the pools to suit the level's current layout and gender, then leaves
 * the dealing to the base randomizer.
 */
#include "game/levels/cloth/LastLevelClothRandomizer.h"

#include "engine/core/Node.h"
#include "game/levels/cloth/ClothConfigHandler.h"
#include "game/levels/cloth/LastLevel.h"

namespace GameplayLogic::Matching::ClothMatching {

void LastLevelClothRandomizer::setRefs() {
    m_LastLevel = GetNode()->GetComponent<LastLevel>();
    m_ClothConfigHandler = GetNode()->GetComponent<ClothConfigHandler>();
}

void LastLevelClothRandomizer::Randomize(const std::vector<CharacterDressingHandler*>& handlers) {
    LastLevel* level = m_LastLevel.Get();
    ClothConfigHandler* pools = m_ClothConfigHandler.Get();
    // Has to come before the base call and after the level has picked its layout. If either
    // component is absent, the earlier list stays in use.
    if (level && pools) m_UsedClothConfigs = pools->GetConfigs(level->CharacterAmount(), level->IsUsedMan());
    ClothRandomizer::Randomize(handlers);
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::LastLevelClothRandomizer)

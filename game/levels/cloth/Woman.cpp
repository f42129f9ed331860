/*
 * Fetches the women's looks from the game config for the shared character code.
 */
#include "game/levels/cloth/Woman.h"

#include "game/core/GameConfig.h"
#include "game/levels/cloth/BodyCharacterVisualConfig.h"

namespace GameplayLogic::Matching::ClothMatching {

// Null when the game config or its body visual config is absent; otherwise a pointer into the
// config, not a copy.
const WomanVisualData* Woman::m_VisualData() const {
    const GameConfig* config = GameConfig::Instance();
    const BodyCharacterVisualConfig* looks = config ? config->GamePlay().BodyCharacterVisualConfig : nullptr;
    return looks ? &looks->WomanVisualData : nullptr;
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::Woman)

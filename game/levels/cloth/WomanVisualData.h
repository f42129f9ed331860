#pragma once
#include "game/levels/cloth/CharacterVisualData.h"

namespace GameplayLogic::Matching::ClothMatching {

// Looks of women: hair and body textures.
class WomanVisualData : public CharacterVisualData {};

}  // namespace GameplayLogic::Matching::ClothMatching

#pragma once
#include "game/levels/cloth/ClothEntityConfig.h"

namespace GameplayLogic::Matching::ClothMatching {

// Marks a piece for shoe slots; it adds nothing to the base.
class ShoeEntityConfig : public ClothEntityConfig {
    TT_TYPE(ShoeEntityConfig)
public:
    ShoeEntityConfig() { ClothType = eClothType::Shoes; }
};

}  // namespace GameplayLogic::Matching::ClothMatching

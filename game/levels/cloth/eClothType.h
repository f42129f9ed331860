#pragma once
#include "engine/content/Enum.h"

namespace GameplayLogic::Matching::ClothMatching {

// The slot a piece of clothing goes into; a character has exactly one slot of each.
enum class eClothType { Hat = 0, Accessory = 1, Shirt = 2, Pants = 3, Shoes = 4 };

}  // namespace GameplayLogic::Matching::ClothMatching

TT_ENUM(GameplayLogic::Matching::ClothMatching::eClothType,
        {GameplayLogic::Matching::ClothMatching::eClothType::Hat, "Hat"},
        {GameplayLogic::Matching::ClothMatching::eClothType::Accessory, "Accessory"},
        {GameplayLogic::Matching::ClothMatching::eClothType::Shirt, "Shirt"},
        {GameplayLogic::Matching::ClothMatching::eClothType::Pants, "Pants"},
        {GameplayLogic::Matching::ClothMatching::eClothType::Shoes, "Shoes"})

#pragma once
#include "game/levels/cloth/BeardData.h"
#include "game/levels/cloth/CharacterVisualData.h"

namespace GameplayLogic::Matching::ClothMatching {

// Looks of men: hair, body textures and beards.
class ManVisualData : public CharacterVisualData {
public:
    BeardData Beards;

    void Serialize(engine::Archive& a) {
        CharacterVisualData::Serialize(a);
        a("Beards", Beards);
    }
};

}  // namespace GameplayLogic::Matching::ClothMatching

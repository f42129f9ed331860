#pragma once
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"

namespace engine {
class Mesh;
}

namespace GameplayLogic::Matching::CharacterCarMatching {

// One body outfit: its mesh, and per material slot whether it shows the character's own colour
// (true) or the colour's cloth (false).
class DressedCharacterConfig : public engine::Asset {
    TT_TYPE(DressedCharacterConfig)
public:
    const engine::Mesh* Mesh = nullptr;
    std::vector<bool> BodyMaterialPlacement;

    void Serialize(engine::Archive& a) override;
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching

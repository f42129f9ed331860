#pragma once
#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"
#include "game/levels/cloth/eClothType.h"

namespace engine {
class Mesh;
class Texture;
}  // namespace engine

namespace GameplayLogic::Matching::ClothMatching {

class OutfitConfig;

// One piece of clothing: the slot it goes into, its mesh and colour map, and its outfit.
class ClothEntityConfig : public engine::Asset {
    TT_TYPE(ClothEntityConfig)
public:
    eClothType ClothType = eClothType::Hat;
    // How many of the slot's body pieces, counted from the first, the piece covers.
    int HidingParts = 1;
    const engine::Mesh* Mesh = nullptr;
    // Unset: the default cloth texture of the look configuration.
    const engine::Texture* Texture = nullptr;
    const OutfitConfig* CorrectConfig = nullptr;

    // The colour map to draw the piece with: its own, else the default cloth texture (may be null).
    const engine::Texture* AlbedoTexture() const;

    void Serialize(engine::Archive& a) override;
    void CheckContent(engine::ContentReport& report) const override;
};

}  // namespace GameplayLogic::Matching::ClothMatching

#pragma once
#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"
#include "game/levels/cloth/ManVisualData.h"
#include "game/levels/cloth/WomanVisualData.h"

namespace engine {
class Texture;
}

namespace GameplayLogic::Matching::ClothMatching {

// The random looks of cloth-level characters per gender, and the colour map of clothes without one.
class BodyCharacterVisualConfig : public engine::Asset {
    TT_TYPE(BodyCharacterVisualConfig)
public:
    ::GameplayLogic::Matching::ClothMatching::WomanVisualData WomanVisualData;
    ::GameplayLogic::Matching::ClothMatching::ManVisualData ManVisualData;
    const engine::Texture* DefaultClothTexture = nullptr;

    void Serialize(engine::Archive& a) override;
    void CheckContent(engine::ContentReport& report) const override;
};

}  // namespace GameplayLogic::Matching::ClothMatching

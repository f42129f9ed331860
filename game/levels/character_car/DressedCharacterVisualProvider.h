#pragma once
#include <vector>

#include "engine/content/Archive.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/levels/character_car/CharacterCarMatchingConfig.h"
#include "game/levels/character_car/DressedCharacterConfig.h"
#include "game/matching/RandomItemProvider.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

// The cloth material a character colour wears.
class ClothMaterialToConfig {
public:
    const CharacterCarMatchingConfig* Config = nullptr;
    const engine::Material* Material = nullptr;

    void Serialize(engine::Archive& a) {
        a("Config", Config);
        a("Material", Material);
    }
};

// One gender's wardrobe: tops and body outfits, each a shuffle bag.
class GenderVisual {
public:
    RandomItemProvider<const engine::Mesh*> TopVisual;
    RandomItemProvider<const DressedCharacterConfig*> BodyVisual;

    void Serialize(engine::Archive& a) {
        a("TopVisual", TopVisual);
        a("BodyVisual", BodyVisual);
    }
};

// The wardrobes of dressed characters and the cloth material of each colour.
class DressedCharacterVisualProvider {
public:
    std::vector<ClothMaterialToConfig> m_ClothMaterialToConfigs;
    GenderVisual Man;
    GenderVisual Woman;

    // The cloth material of the first entry for `config`, or null.
    const engine::Material* GetClothMaterial(const CharacterCarMatchingConfig* config) const {
        for (const ClothMaterialToConfig& entry : m_ClothMaterialToConfigs)
            if (entry.Config == config) return entry.Material;
        return nullptr;
    }

    void Serialize(engine::Archive& a) {
        a("m_ClothMaterialToConfigs", m_ClothMaterialToConfigs);
        a("Man", Man);
        a("Woman", Woman);
    }
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching

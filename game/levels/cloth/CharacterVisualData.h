/*
 * Keeps hair meshes and body textures as two separate lists, so no hairstyle is tied to a body
 * texture, and serializes each under its own key.
 */
#pragma once
#include "engine/content/Archive.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/levels/cloth/RandomVisualData.h"


namespace GameplayLogic::Matching::ClothMatching {

// Hairstyles and body textures of one gender.
class CharacterVisualData {
public:
    RandomVisualData<const engine::Mesh*> Hair;
    RandomVisualData<const engine::Texture*> Body;

    void Serialize(engine::Archive& a) {
        a("Hair", Hair);
        a("Body", Body);
    }
};

}  // namespace GameplayLogic::Matching::ClothMatching

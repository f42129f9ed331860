/*
 * Describes a piece of clothing as content: it serializes the fields, picks the texture to draw
 * with and reports a piece that has no outfit.
 */
#include "game/levels/cloth/ClothEntityConfig.h"

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/core/GameConfig.h"
#include "game/levels/cloth/BodyCharacterVisualConfig.h"
#include "game/levels/cloth/OutfitConfig.h"

namespace GameplayLogic::Matching::ClothMatching {

void ClothEntityConfig::Serialize(engine::Archive& a) {
    a("ClothType", ClothType);
    a("HidingParts", HidingParts);
    a("Mesh", Mesh);
    a("Texture", Texture);
    a("CorrectConfig", CorrectConfig);
}

// A null result is possible at the end of the chain: no own texture, and either no game
// configuration, no look configuration or no default texture in it.
const engine::Texture* ClothEntityConfig::AlbedoTexture() const {
    if (Texture) return Texture;
    const GameConfig* config = GameConfig::Instance();
    const BodyCharacterVisualConfig* looks = config ? config->GamePlay().BodyCharacterVisualConfig : nullptr;
    return looks ? looks->DefaultClothTexture : nullptr;
}

void ClothEntityConfig::CheckContent(engine::ContentReport& report) const {
    // Correctness is decided by comparing these outfit pointers, so two pieces that both lack one
    // would count as matching.
    if (!CorrectConfig) report.Problem("a piece of clothing needs its CorrectConfig outfit");
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_ASSET(GameplayLogic::Matching::ClothMatching::ClothEntityConfig)

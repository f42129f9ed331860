/*
 * Loads and saves one body outfit; DressedCharacter looks up its mesh and turns its flags, in
 * order, into the body's list of materials.
 */
#include "game/levels/character_car/DressedCharacterConfig.h"

#include "engine/content/Archive.h"
#include "engine/render/Mesh.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

void DressedCharacterConfig::Serialize(engine::Archive& a) {
    a("Mesh", Mesh);
    a("BodyMaterialPlacement", BodyMaterialPlacement);
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching

TT_REGISTER_ASSET(GameplayLogic::Matching::CharacterCarMatching::DressedCharacterConfig)

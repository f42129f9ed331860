#include "game/levels/character_car/CharacterCarMatchingConfig.h"

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

void CharacterCarMatchingConfig::Serialize(engine::Archive& a) {
    a("CharacterMaterial", CharacterMaterial);
    a("VehicleReceiverTexture", m_VehicleReceiverTexture);
}

void CharacterCarMatchingConfig::CheckContent(engine::ContentReport& report) const {
    // Without them the character would be grey and its car would keep its washed-out look.
    if (!CharacterMaterial) report.Problem("a character colour needs a CharacterMaterial");
    if (!m_VehicleReceiverTexture) report.Problem("a character colour needs a VehicleReceiverTexture");
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching

TT_REGISTER_ASSET(GameplayLogic::Matching::CharacterCarMatching::CharacterCarMatchingConfig)

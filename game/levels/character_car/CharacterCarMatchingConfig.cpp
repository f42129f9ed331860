#include "game/levels/character_car/CharacterCarMatchingConfig.h"

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

void CharacterCarMatchingConfig::Serialize(engine::Archive& a) {
    a("CharacterMaterial", CharacterMaterial);
    a("VehicleReceiverTexture", m_VehicleReceiverTexture);
    a("Symbol", m_Symbol);
}

void CharacterCarMatchingConfig::CheckContent(engine::ContentReport& report) const {
    // Without them the character would be grey and its car would keep its washed-out look.
    if (!CharacterMaterial) report.Problem("a character colour needs a CharacterMaterial");
    if (!m_VehicleReceiverTexture) report.Problem("a character colour needs a VehicleReceiverTexture");
    // Colour-blind players tell the colours apart by this shape.
    if (!m_Symbol) report.Problem("a character colour needs a Symbol");
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching

TT_REGISTER_ASSET(GameplayLogic::Matching::CharacterCarMatching::CharacterCarMatchingConfig)

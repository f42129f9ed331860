#include "game/levels/cloth/OutfitConfig.h"

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "game/levels/cloth/ClothEntityConfig.h"

namespace GameplayLogic::Matching::ClothMatching {

void OutfitConfig::Serialize(engine::Archive& a) {
    a("m_Clothes", m_Clothes);
    a("Symbol", m_Symbol);
}

void OutfitConfig::CheckContent(engine::ContentReport& report) const {
    for (const ClothEntityConfig* piece : m_Clothes) {
        if (!piece) {
            report.Problem("an outfit piece is missing");
            continue;
        }
        if (piece->CorrectConfig != this) {
            const std::string line = "For " + Name() + " wans't set a correct items! Cloth - " + piece->Name();
            engine::Log::Error("{0}", line);
            report.Problem(line);
        }
    }
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_ASSET(GameplayLogic::Matching::ClothMatching::OutfitConfig)

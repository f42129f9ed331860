/*
 * Reads and checks an outfit's list of pieces, and has the asset database load outfits only on
 * first use.
 */
#include "game/levels/cloth/OutfitConfig.h"

#include "engine/content/Archive.h"
#include "engine/content/AssetDatabase.h"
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
    // The check reads m_Clothes directly, without the accessor that loads it, so the outfit must
    // be loaded here first.
    EnsureLoaded();
    for (const ClothEntityConfig* piece : m_Clothes) {
        if (!piece) {
            // The loop carries on after a problem, so one pass reports them all.
            report.Problem("an outfit piece is missing");
            continue;
        }
        // A piece listed in outfit A whose CorrectConfig is B, or null, is reported under A's
        // name.
        if (piece->CorrectConfig != this) {
            const std::string line = "For " + Name() + " wans't set a correct items! Cloth - " + piece->Name();
            engine::Log::Error("{0}", line);
            report.Problem(line);
        }
    }
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_ASSET(GameplayLogic::Matching::ClothMatching::OutfitConfig)

namespace {
// Outfits pull in every cloth mesh and texture, and only cloth levels use them.
[[maybe_unused]] const bool k_OutfitsReadOnFirstUse =
    (engine::AssetDatabase::LoadOnFirstUse(typeid(GameplayLogic::Matching::ClothMatching::OutfitConfig)), true);
}  // namespace

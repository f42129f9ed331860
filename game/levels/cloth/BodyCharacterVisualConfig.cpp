/*
 * Loads and saves the looks that cloth characters draw from, and checks that the needed parts are
 * filled in. The check only reports, changing nothing, and goes on after a problem, so one pass
 * can list all three.
 */
#include "game/levels/cloth/BodyCharacterVisualConfig.h"

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace GameplayLogic::Matching::ClothMatching {

void BodyCharacterVisualConfig::Serialize(engine::Archive& a) {
    a("WomanVisualData", WomanVisualData);
    a("ManVisualData", ManVisualData);
    a("DefaultClothTexture", DefaultClothTexture);
}

void BodyCharacterVisualConfig::CheckContent(engine::ContentReport& report) const {
    // Every list the characters pick from must offer something.
    if (WomanVisualData.Hair.m_Data.empty() || WomanVisualData.Body.m_Data.empty())
        report.Problem("WomanVisualData needs at least one hair mesh and one body texture");
    // One empty list is enough: three hair meshes with no body texture give the same message as
    // two empty lists.
    if (ManVisualData.Hair.m_Data.empty() || ManVisualData.Body.m_Data.empty())
        report.Problem("ManVisualData needs at least one hair mesh and one body texture");
    if (!DefaultClothTexture) report.Problem("DefaultClothTexture is missing");
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_ASSET(GameplayLogic::Matching::ClothMatching::BodyCharacterVisualConfig)

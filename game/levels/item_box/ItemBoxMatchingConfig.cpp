/*
 * Loads the mesh and materials of one item kind and checks that they fit together.
 */
#include "game/levels/item_box/ItemBoxMatchingConfig.h"

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

// The quoted keys must match the names in the content data.
void ItemBoxMatchingConfig::Serialize(engine::Archive& a) {
    a("Mesh", Mesh);
    a("Materials", Materials);
}

// Without a mesh the check ends early, as there are no submeshes to compare. A mesh with 3
// submeshes and 2 materials is reported; surplus materials pass.
void ItemBoxMatchingConfig::CheckContent(engine::ContentReport& report) const {
    if (!Mesh) {
        report.Problem("an item kind needs a Mesh");
        return;
    }
    // A submesh without a material would be drawn with nothing.
    if (Materials.size() < Mesh->SubMeshCount())
        report.Problem("the item's mesh has " + std::to_string(Mesh->SubMeshCount()) + " submeshes but only " +
                       std::to_string(Materials.size()) + " materials");
    // Each empty entry is reported separately, so two gaps give two problems.
    for (const engine::Material* material : Materials)
        if (!material) report.Problem("an item material is missing");
}

}  // namespace GameplayLogic::Matching::ItemBoxMatching

TT_REGISTER_ASSET(GameplayLogic::Matching::ItemBoxMatching::ItemBoxMatchingConfig)

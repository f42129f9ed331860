#pragma once
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"

namespace engine {
class Mesh;
class Material;
}  // namespace engine

namespace GameplayLogic::Matching::ItemBoxMatching {

// The look of one item kind; the loaded asset's identity is the kind itself.
class ItemBoxMatchingConfig : public engine::Asset {
    TT_TYPE(ItemBoxMatchingConfig)
public:
    // Drawn and used as the item's collider.
    const engine::Mesh* Mesh = nullptr;
    // One per submesh of the mesh, in submesh order.
    std::vector<const engine::Material*> Materials;

    void Serialize(engine::Archive& a) override;
    void CheckContent(engine::ContentReport& report) const override;
};

}  // namespace GameplayLogic::Matching::ItemBoxMatching

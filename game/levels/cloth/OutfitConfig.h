#pragma once
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"

namespace GameplayLogic::Matching::ClothMatching {

class ClothEntityConfig;

// One outfit: at most one piece per cloth type, each naming this outfit as its own.
class OutfitConfig : public engine::Asset {
    TT_TYPE(OutfitConfig)
public:
    const std::vector<const ClothEntityConfig*>& Clothes() const { return m_Clothes; }
    void SetClothes(std::vector<const ClothEntityConfig*> clothes) { m_Clothes = std::move(clothes); }

    void Serialize(engine::Archive& a) override;
    // The authoring check: every piece must point back at this outfit.
    void CheckContent(engine::ContentReport& report) const override;

private:
    std::vector<const ClothEntityConfig*> m_Clothes;
};

}  // namespace GameplayLogic::Matching::ClothMatching

#pragma once
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"
#include "game/matching/IColourSymbolProvider.h"

namespace GameplayLogic::Matching::ClothMatching {

class ClothEntityConfig;

// One outfit: at most one piece per cloth type, each naming this outfit as its own.
class OutfitConfig : public engine::Asset, public IColourSymbolProvider {
    TT_TYPE(OutfitConfig)
public:
    // Outfits are read when a cloth level first asks for them (or ahead, a few a frame).
    const std::vector<const ClothEntityConfig*>& Clothes() const {
        EnsureLoaded();
        return m_Clothes;
    }
    void SetClothes(std::vector<const ClothEntityConfig*> clothes) {
        EnsureLoaded();
        m_Clothes = std::move(clothes);
    }
    // Outfits are told apart by colour; every piece of the outfit carries this shape.
    engine::ui::Sprite* ColourSymbol() const override {
        EnsureLoaded();
        return m_Symbol;
    }

    void Serialize(engine::Archive& a) override;
    // The authoring check: every piece must point back at this outfit.
    void CheckContent(engine::ContentReport& report) const override;

private:
    std::vector<const ClothEntityConfig*> m_Clothes;
    engine::ui::Sprite* m_Symbol = nullptr;
};

}  // namespace GameplayLogic::Matching::ClothMatching

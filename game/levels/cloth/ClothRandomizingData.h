#pragma once
#include <vector>

#include "engine/content/Archive.h"
#include "game/levels/cloth/OutfitConfig.h"

namespace GameplayLogic::Matching::ClothMatching {


// An outfit pool drawn without repetition: a call never repeats an outfit, and the pool is
// gone through whole before it refills.
class ClothRandomizingData {
public:
    std::vector<const OutfitConfig*> m_ClothConfigs;

    // The same list object on every call, overwritten by the next call.
    const std::vector<const OutfitConfig*>& GetConfigs(int neededAmount);

    void Serialize(engine::Archive& a) { a("m_ClothConfigs", m_ClothConfigs); }

private:
    void refill();

    std::vector<const OutfitConfig*> m_AvailableClothConfigs;
    std::vector<const OutfitConfig*> m_UsedConfigs;
};

}  // namespace GameplayLogic::Matching::ClothMatching

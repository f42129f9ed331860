/*
 * Draws outfits at random from a pool that is kept between calls and topped up from the full list
 * once it runs dry.
 */
#include "game/levels/cloth/ClothRandomizingData.h"

#include <algorithm>

#include "engine/core/Random.h"

namespace GameplayLogic::Matching::ClothMatching {

const std::vector<const OutfitConfig*>& ClothRandomizingData::GetConfigs(int neededAmount) {
    m_UsedConfigs.clear();
    int drawn = 0;
    while (true) {
        // Outfits already drawn in this call stay out of the refill. With A, B and C and two per
        // call: after A and B, the next call draws C, then refills with A and B only.
        refill();
        if (drawn >= neededAmount) break;
        // A pool smaller than the request cannot give distinct outfits; stop with what it had.
        if (m_AvailableClothConfigs.empty()) break;
        const int index = engine::Random::Range(0, static_cast<int>(m_AvailableClothConfigs.size()));
        m_UsedConfigs.push_back(m_AvailableClothConfigs[static_cast<std::size_t>(index)]);
        m_AvailableClothConfigs.erase(m_AvailableClothConfigs.begin() + index);
        ++drawn;
    }
    return m_UsedConfigs;
}

void ClothRandomizingData::refill() {
    if (!m_AvailableClothConfigs.empty()) return;
    for (const OutfitConfig* outfit : m_ClothConfigs)
        if (std::find(m_UsedConfigs.begin(), m_UsedConfigs.end(), outfit) == m_UsedConfigs.end())
            m_AvailableClothConfigs.push_back(outfit);
}

}  // namespace GameplayLogic::Matching::ClothMatching

/*
 * Holds one outfit pool for women and one for men and passes a request for outfits to the pool of
 * the asked gender.
 */
#pragma once
#include <vector>

#include "engine/content/Archive.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/levels/cloth/ClothRandomizingData.h"

namespace GameplayLogic::Matching::ClothMatching {

// The last level's outfit pools, one per gender.
class ClothConfigHandler : public engine::Behaviour {
    TT_TYPE(ClothConfigHandler)
public:
    ClothRandomizingData m_Woman;
    ClothRandomizingData m_Man;

    // Hands on the pool's own reference without a copy, so how long the list stays unchanged
    // depends on that pool.
    const std::vector<const OutfitConfig*>& GetConfigs(int neededAmount, bool isMan) {
        return isMan ? m_Man.GetConfigs(neededAmount) : m_Woman.GetConfigs(neededAmount);
    }

    void Serialize(engine::Archive& a) override {
        a("m_Woman", m_Woman);
        a("m_Man", m_Man);
    }
};

}  // namespace GameplayLogic::Matching::ClothMatching

#pragma once
#include <vector>

#include "engine/content/Archive.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/levels/car_truck/CarTruckMatchingConfig.h"

namespace engine {
class Node;
}

namespace GameplayLogic::Matching::CarTruckMatching {

// Parks a car at each of its points when the level is activated: three of every authored colour
// shuffled over the points.
class SimpleCarCitySpawner : public engine::Behaviour {
    TT_TYPE(SimpleCarCitySpawner)
public:
    // Cars of each colour handed out.
    static constexpr int k_CopiesPerConfig = 3;

    void Serialize(engine::Archive& a) override {
        a("m_RawConfigs", m_RawConfigs);
        a("m_SpawningPoints", m_SpawningPoints);
    }
    // Every descendant of this node, not the node itself.
    void setRefs() override;
    void OnEnable() override;
    void CheckContent(engine::ContentReport& report) const override;

    const std::vector<engine::Handle<engine::Node>>& SpawningPoints() const { return m_SpawningPoints; }

private:
    std::vector<const CarTruckMatchingConfig*> m_RawConfigs;
    std::vector<engine::Handle<engine::Node>> m_SpawningPoints;
    std::vector<const CarTruckMatchingConfig*> m_Configs;
};

}  // namespace GameplayLogic::Matching::CarTruckMatching

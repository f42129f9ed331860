#pragma once
#include <vector>

#include "engine/content/Archive.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/levels/car_truck/CarTruckMatchingConfig.h"
#include "game/levels/car_truck/MovingCar.h"

namespace engine {
class Node;
}

namespace GameplayLogic::Matching::CarTruckMatching {

// Parks a car at each of its points when the level is activated: three of every authored colour
// shuffled over the points. A parked car blown off a truck is replaced at a free place, so a
// wrong drop never leaves the level short of a colour.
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
    void OnDisable() override;
    void CheckContent(engine::ContentReport& report) const override;

    const std::vector<engine::Handle<engine::Node>>& SpawningPoints() const { return m_SpawningPoints; }
    const std::vector<const CarTruckMatchingConfig*>& RawConfigs() const { return m_RawConfigs; }

private:
    // A new car of `config` at a free parking place (one whose car is gone or seated on a truck).
    void parkReplacement(const CarTruckMatchingConfig* config);
    bool park(engine::Node* point, const CarTruckMatchingConfig* config);
    bool isFree(std::size_t pointIndex) const;

    // The car last parked at each point, by point index.
    std::vector<engine::Handle<MovingCar>> m_Parked;
    engine::Handle<MovingCar> m_LastParked;
    std::vector<const CarTruckMatchingConfig*> m_RawConfigs;
    std::vector<engine::Handle<engine::Node>> m_SpawningPoints;
    std::vector<const CarTruckMatchingConfig*> m_Configs;
};

}  // namespace GameplayLogic::Matching::CarTruckMatching

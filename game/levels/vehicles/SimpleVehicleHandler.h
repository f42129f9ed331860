#pragma once
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "game/levels/vehicles/VehicleHandlerBase.h"

namespace GameplayLogic::Matching::VehicleReceiverLogic {

// One vehicle at each recorded pose from the start; the level is won when all of them are full.
class SimpleVehicleHandler : public VehicleHandlerBase {
    TT_TYPE(SimpleVehicleHandler)
public:
    void Serialize(engine::Archive& a) override {
        VehicleHandlerBase::Serialize(a);
        a("m_Points", m_Points);
    }

    int WinAmount() const override { return static_cast<int>(m_Cars.size()); }
    // Every placed vehicle that has not left full waits, painted or not.
    Winnability Outlook() const override;

    void OnEnable() override;
    void OnDisable() override;

    // Authoring: one pose per sample vehicle among the children, inactive ones included.
    void setupCarPoints();

    const std::vector<VehicleSavingPoint>& Points() const { return m_Points; }
    void SetPoints(std::vector<VehicleSavingPoint> points) { m_Points = std::move(points); }
    // The vehicles placed in this level.
    std::vector<IVehicular*> Cars() const;

protected:
    void onLevelStarted() override;
    void addCar(const VehicleSavingPoint& point, IVehicular* vehicle) override;

private:
    void spawn();
    void unsubscribeAll();

    struct PlacedCar {
        engine::Handle<MatchingReceiverBase> receiver;
        engine::EventToken token = 0;
    };

    std::vector<VehicleSavingPoint> m_Points;
    std::vector<PlacedCar> m_Cars;
    bool m_Started = false;
};

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic

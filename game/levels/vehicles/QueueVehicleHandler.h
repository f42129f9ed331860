#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/tween/TweenHandle.h"
#include "game/levels/vehicles/VehicleHandlerBase.h"

namespace GameplayLogic::Matching::VehicleReceiverLogic {

// One vehicle at a time at the stop: when it leaves full, the next one is placed at the spawn
// point and drives up two seconds later; the level is won after m_NeededAmount vehicles.
class QueueVehicleHandler : public VehicleHandlerBase {
    TT_TYPE(QueueVehicleHandler)
public:
    // Seconds between a vehicle becoming full and the next one showing up.
    static constexpr float k_NewCarDelay = 2.f;

    void Serialize(engine::Archive& a) override {
        VehicleHandlerBase::Serialize(a);
        a("m_NeededAmount", m_NeededAmount);
        a("m_SpawnPoint", m_SpawnPoint);
        a("m_TargetPointData", m_TargetPointData);
    }

    int WinAmount() const override { return m_NeededAmount; }
    // The vehicle at the stop waits; the rest of the needed ones are still to come, as large.
    Winnability Outlook() const override;

    // "SpawnPoint" among the descendants.
    void setRefs() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Authoring: the stop from the first sample vehicle among the children; the spawn point moves there.
    void setupTargetPoint();

    IVehicular* CurrentCar() const;
    const VehicleSavingPoint& TargetPointData() const { return m_TargetPointData; }
    const VehicleSavingPoint& SpawnPointData() const { return m_SpawnPointData; }

protected:
    void onLevelStarted() override;
    void onCarFull() override;
    void addCar(const VehicleSavingPoint& point, IVehicular* vehicle) override;

private:
    void moveNewCar();
    void releaseCurrentCar();

    int m_NeededAmount = 2;
    engine::Handle<engine::Node> m_SpawnPoint;
    VehicleSavingPoint m_TargetPointData;
    VehicleSavingPoint m_SpawnPointData;
    engine::Handle<MatchingReceiverBase> m_CurrentCar;
    engine::EventToken m_CurrentToken = 0;
    bool m_CurrentShown = false;
    engine::TweenHandle m_NewCarTween;
};

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic

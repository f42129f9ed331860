#pragma once
#include "engine/content/Archive.h"
#include "game/levels/vehicles/IVehicular.h"
#include "game/levels/vehicles/VehicleSavingPoint.h"
#include "game/levels/vehicles/VehicleType.h"
#include "game/matching/MatchingReceiverHandlerBase.h"

namespace GameplayLogic::Matching::VehicleReceiverLogic {

// Places vehicles of one type from the receiver pool at recorded poses, counts the ones that
// become full and declares the win m_WinDelay seconds after the last needed one.
class VehicleHandlerBase : public MatchingReceiverHandlerBase {
public:
    static constexpr float k_DefaultWinDelay = 3.f;

    void Serialize(engine::Archive& a) override {
        a("m_CarType", m_CarType);
        a("m_WinDelay", m_WinDelay);
    }

    // The truck icon for trucks, the car icon for every other type.
    engine::ui::Sprite* m_Icon() const override;

    void OnEnable() override;
    void OnDisable() override;

    VehicleType CarType() const { return m_CarType; }
    int CompletedCarsAmount() const { return m_CompletedCarsAmount; }
    float WinDelay() const { return m_WinDelay; }

protected:
    virtual void onLevelStarted() = 0;
    virtual void onCarFull();
    // Puts the vehicle at the pose and aims its engine at the pose's target.
    virtual void addCar(const VehicleSavingPoint& point, IVehicular* vehicle);
    // A vehicle of m_CarType from the receiver pool, placed at `point`; null when none was found.
    IVehicular* addCar(const VehicleSavingPoint& point);
    // A vehicle that was placed but never shown goes back to its holder (callers know it was not shown).
    static void returnUnshown(IVehicular* vehicle);

    VehicleType m_CarType = VehicleType::DefaultCar;
    float m_WinDelay = k_DefaultWinDelay;
    int m_CompletedCarsAmount = 0;
};

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic

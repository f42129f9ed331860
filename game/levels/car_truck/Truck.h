#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/levels/car_truck/CarTruckMatchingConfig.h"
#include "game/levels/car_truck/MovingCar.h"
#include "game/levels/vehicles/VehicleReceiverBase.h"

namespace GameplayLogic::Matching::CarTruckMatching {

// A truck that takes cars of the colour of its first car and honks as it leaves full.
class Truck : public VehicleReceiverLogic::VehicleReceiverBase<MovingCar, CarTruckMatchingConfig> {
    TT_TYPE(Truck)
protected:
    void startMoving() override;
};

}  // namespace GameplayLogic::Matching::CarTruckMatching

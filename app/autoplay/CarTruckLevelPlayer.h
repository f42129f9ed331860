#pragma once
#include "app/autoplay/VehicleLevelPlayer.h"
#include "game/levels/car_truck/MovingCar.h"
#include "game/levels/car_truck/Truck.h"

namespace app {

// Plays a car-truck level: parked cars dragged onto the bed of a waiting truck of their colour.
class CarTruckLevelPlayer
    : public VehicleLevelPlayer<GameplayLogic::Matching::CarTruckMatching::Truck, GameplayLogic::Matching::CarTruckMatching::MovingCar> {
public:
    explicit CarTruckLevelPlayer(Handler& handler);

    // A level whose vehicle handler places trucks.
    static Handler* TruckHandler(Level& level);

    const char* KindName() const override { return "car-truck"; }
};

}  // namespace app

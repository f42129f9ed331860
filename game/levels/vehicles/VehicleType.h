#pragma once
#include "engine/content/Enum.h"

namespace GameplayLogic::Matching::VehicleReceiverLogic {

// Vehicle type numbers: a vehicle's Id, by which handlers ask receiver holders for one.
enum class VehicleType { DefaultCar = 0, TwoSeatsCar = 1, Truck = 2 };

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic

TT_ENUM(GameplayLogic::Matching::VehicleReceiverLogic::VehicleType,
        {GameplayLogic::Matching::VehicleReceiverLogic::VehicleType::DefaultCar, "DefaultCar"},
        {GameplayLogic::Matching::VehicleReceiverLogic::VehicleType::TwoSeatsCar, "TwoSeatsCar"},
        {GameplayLogic::Matching::VehicleReceiverLogic::VehicleType::Truck, "Truck"})

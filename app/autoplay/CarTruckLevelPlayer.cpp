#include "app/autoplay/CarTruckLevelPlayer.h"

#include "game/core/Level.h"

namespace app {

using GameplayLogic::Matching::VehicleReceiverLogic::VehicleType;

// Cars may drive back to their parking place: only one well inside the screen is pressed.
CarTruckLevelPlayer::CarTruckLevelPlayer(Handler& handler) : VehicleLevelPlayer(handler, Feel{60.f, 0.6f, 10}) {}

CarTruckLevelPlayer::Handler* CarTruckLevelPlayer::TruckHandler(Level& level) {
    for (Handler* handler : level.GetNode()->GetComponentsInChildren<Handler>(false))
        if (handler->CarType() == VehicleType::Truck) return handler;
    return nullptr;
}

}  // namespace app

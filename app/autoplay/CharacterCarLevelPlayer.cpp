#include "app/autoplay/CharacterCarLevelPlayer.h"

#include "game/core/Level.h"

namespace app {

using GameplayLogic::Matching::CharacterCarMatching::CharacterCar;
using GameplayLogic::Matching::VehicleReceiverLogic::QueueVehicleHandler;
using GameplayLogic::Matching::VehicleReceiverLogic::SimpleVehicleHandler;

// Characters walk slowly, so a press near the edge still finds them; the finger aims at the chest.
CharacterCarLevelPlayer::CharacterCarLevelPlayer(Handler& handler) : VehicleLevelPlayer(handler, Feel{40.f, 0.8f, 12}) {}

CharacterCarLevelPlayer::Handler* CharacterCarLevelPlayer::CarHandler(Level& level) {
    // Character cars are known by the receivers they place, whatever their seat count.
    for (Handler* handler : level.GetNode()->GetComponentsInChildren<Handler>(false)) {
        std::vector<GameplayLogic::Matching::VehicleReceiverLogic::IVehicular*> vehicles;
        if (auto* queue = dynamic_cast<QueueVehicleHandler*>(handler)) vehicles.push_back(queue->CurrentCar());
        if (auto* simple = dynamic_cast<SimpleVehicleHandler*>(handler)) vehicles = simple->Cars();
        for (auto* vehicle : vehicles)
            if (vehicle && dynamic_cast<CharacterCar*>(vehicle->Receiver())) return handler;
    }
    return nullptr;
}

}  // namespace app

/*
 * Adds sound to a truck's departure: the honk, skipped without a sound manager or config, and then
 * the configured leave sound, before the base class starts the movement.
 */
#include "game/levels/car_truck/Truck.h"

#include "game/core/GameConfig.h"
#include "game/core/SoundManager.h"

namespace GameplayLogic::Matching::CarTruckMatching {

void Truck::startMoving() {
    GameConfig* config = GameConfig::Instance();
    if (SDK::SoundManager* sound = SDK::SoundManager::Instance(); sound && config) sound->PlaySFX(config->Audio().CarHonk);
    SDK::SoundManagerBase::PlayConfigured(&AudioVariablesEditor::TruckLeaveSound);
    VehicleReceiverBase::startMoving();
}

}  // namespace GameplayLogic::Matching::CarTruckMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CarTruckMatching::Truck)

#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "app/LevelPlayer.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace GameplayLogic::Matching::CarTruckMatching {
class MovingCar;
class Truck;
}  // namespace GameplayLogic::Matching::CarTruckMatching

namespace GameplayLogic::Matching::VehicleReceiverLogic {
class VehicleHandlerBase;
}

namespace app {

// Plays a car-truck level the way a person does: waits for a truck standing still with room,
// picks a free car of the truck's colour (for a truck without one, the colour with most free
// cars), presses on it where the finger can reach it and drags it onto the truck's bed.
class CarTruckLevelPlayer : public LevelPlayer {
public:
    // Frames to watch after a drop before the next gesture.
    static constexpr int k_AfterDropFrames = 10;

    explicit CarTruckLevelPlayer(GameplayLogic::Matching::VehicleReceiverLogic::VehicleHandlerBase& handler);

    // A level whose vehicle handler places trucks.
    static GameplayLogic::Matching::VehicleReceiverLogic::VehicleHandlerBase* TruckHandler(Level& level);

    const char* KindName() const override { return "car-truck"; }
    void Play(Level& level, AutoplayFinger& finger) override;

private:
    using MovingCar = GameplayLogic::Matching::CarTruckMatching::MovingCar;
    using Truck = GameplayLogic::Matching::CarTruckMatching::Truck;

    // Trucks in play that stand still and have a free spot.
    std::vector<Truck*> waitingTrucks() const;
    std::vector<MovingCar*> freeCars(const engine::Camera& camera) const;
    bool onScreen(const glm::vec3& screen, float margin) const;

    engine::Handle<GameplayLogic::Matching::VehicleReceiverLogic::VehicleHandlerBase> m_handler;
    int m_waitFrames = 0;
};

}  // namespace app

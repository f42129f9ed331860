#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "app/LevelPlayer.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace GameplayLogic::Matching::CharacterCarMatching {
class CharacterBase;
class CharacterCar;
}  // namespace GameplayLogic::Matching::CharacterCarMatching

namespace GameplayLogic::Matching::VehicleReceiverLogic {
class VehicleHandlerBase;
}

namespace app {

// Plays a character-car level the way a person does: waits for a parked car with a free seat,
// picks a walking character of the car's colour (for a car without one, the colour with most
// characters about), presses on it and drops it into the car.
class CharacterCarLevelPlayer : public LevelPlayer {
public:
    // Frames to watch after a drop before the next gesture.
    static constexpr int k_AfterDropFrames = 12;

    explicit CharacterCarLevelPlayer(GameplayLogic::Matching::VehicleReceiverLogic::VehicleHandlerBase& handler);

    // A level whose vehicle handler places character cars.
    static GameplayLogic::Matching::VehicleReceiverLogic::VehicleHandlerBase* CarHandler(Level& level);

    const char* KindName() const override { return "character-car"; }
    void Play(Level& level, AutoplayFinger& finger) override;

private:
    using CharacterBase = GameplayLogic::Matching::CharacterCarMatching::CharacterBase;
    using CharacterCar = GameplayLogic::Matching::CharacterCarMatching::CharacterCar;

    // Cars in play that stand still and have a free seat.
    std::vector<CharacterCar*> waitingCars() const;
    std::vector<CharacterBase*> freeCharacters(const engine::Camera& camera) const;
    bool onScreen(const glm::vec3& screen, float margin) const;

    engine::Handle<GameplayLogic::Matching::VehicleReceiverLogic::VehicleHandlerBase> m_handler;
    int m_waitFrames = 0;
};

}  // namespace app

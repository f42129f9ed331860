#pragma once
#include "app/autoplay/VehicleLevelPlayer.h"
#include "game/levels/character_car/CharacterBase.h"
#include "game/levels/character_car/CharacterCar.h"

namespace app {

// Plays a character-car level: walking characters dropped into parked cars of their colour.
class CharacterCarLevelPlayer
    : public VehicleLevelPlayer<GameplayLogic::Matching::CharacterCarMatching::CharacterCar, GameplayLogic::Matching::CharacterCarMatching::CharacterBase> {
public:
    explicit CharacterCarLevelPlayer(Handler& handler);

    // A level whose vehicle handler places character cars.
    static Handler* CarHandler(Level& level);

    const char* KindName() const override { return "character-car"; }
};

}  // namespace app

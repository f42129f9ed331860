#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/levels/character_car/CharacterBase.h"
#include "game/levels/character_car/CharacterCarMatchingConfig.h"
#include "game/levels/vehicles/VehicleReceiverBase.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

// A car with seats for walking characters: it takes the colour of its first passenger; earlier
// passengers cheer a same-colour newcomer and frown at a wrong one; full, it honks and drives off.
class CharacterCar : public VehicleReceiverLogic::VehicleReceiverBase<CharacterBase, CharacterCarMatchingConfig> {
    TT_TYPE(CharacterCar)
    using Base = VehicleReceiverLogic::VehicleReceiverBase<CharacterBase, CharacterCarMatchingConfig>;

public:
    // The bounce of a car taking a passenger.
    static constexpr glm::vec3 k_PlacePunch{0.03f, 0.f, 0.015f};
    static constexpr float k_PlacePunchTime = 0.35f;

protected:
    void place(CharacterBase* entity, Spot* spot) override;
    void handleCorrectPlacement(Spot* currentSpot) override;
    void handleWrongPlacement(Spot* currentSpot) override;
    void startMoving() override;

    virtual void notifyPreviousEntity(bool isCorrectPlacing, MatchingEntityBase* entity);
    virtual void handleCurrentSpot(Spot* spot, bool isCorrectPlacing) {}

private:
    // Visits the seats before `currentSpot`, then `currentSpot` itself.
    void notifyPassengers(Spot* currentSpot, bool isCorrectPlacing);
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching

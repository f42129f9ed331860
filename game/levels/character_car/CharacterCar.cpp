/*
 * Adds reactions to the base car's placement steps: a bounce on taking a passenger, a response
 * from those already seated, and cheering with a honk on departure. Both placement outcomes go
 * through notifyPassengers, whose two virtual hooks let a derived car change who reacts and how.
 */
#include "game/levels/character_car/CharacterCar.h"

#include "engine/tween/NodeTweens.h"
#include "game/core/GameConfig.h"
#include "game/core/SoundManager.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

void CharacterCar::place(CharacterBase* entity, Spot* spot) {
    engine::Tweens::PunchScale(GetNode(), k_PlacePunch, k_PlacePunchTime, 5, 1.f);
    Base::place(entity, spot);
}

void CharacterCar::handleCorrectPlacement(Spot* currentSpot) {
    Base::handleCorrectPlacement(currentSpot);
    notifyPassengers(currentSpot, true);
}

void CharacterCar::handleWrongPlacement(Spot* currentSpot) {
    // Passengers react before the base handles the miss, while the seats are still as the newcomer
    // found them.
    notifyPassengers(currentSpot, false);
    Base::handleWrongPlacement(currentSpot);
}

void CharacterCar::startMoving() {
    // The passengers of a full car cheer in their seats as it honks and drives off.
    for (const engine::Handle<Spot>& spot : m_Spots)
        if (spot)
            for (MatchingEntityBase* passenger : spot->PlacedNow())
                if (auto* character = dynamic_cast<CharacterBase*>(passenger))
                    if (Animation::AnimatorWrapper* animator = character->GetAnimator())
                        animator->Celebrate(Animation::AnimatorWrapper::k_SeatedWin);
    GameConfig* config = GameConfig::Instance();
    // Stays null without a config, so the one check also covers the config use below.
    if (SDK::SoundManager* sounds = config ? SDK::SoundManager::Instance() : nullptr)
        sounds->PlaySFX(config->Audio().CarHonk);
    Base::startMoving();
}

void CharacterCar::notifyPreviousEntity(bool isCorrectPlacing, MatchingEntityBase* entity) {
    if (auto* character = dynamic_cast<CharacterBase*>(entity)) character->NotifyPlacementOutcome(isCorrectPlacing);
}

// The walk follows the order of m_Spots and ends at the newcomer's seat. With the newcomer in the
// third seat, seats one and two are notified and then the hook for the third runs; in the first
// seat, only that hook runs.
void CharacterCar::notifyPassengers(Spot* currentSpot, bool isCorrectPlacing) {
    for (const engine::Handle<Spot>& handle : m_Spots) {
        Spot* spot = handle.Get();
        if (!spot) continue;
        if (spot == currentSpot) {
            handleCurrentSpot(spot, isCorrectPlacing);
            return;
        }
        MatchingEntityBase* passenger = nullptr;
        // An empty seat has nobody to notify.
        if (spot->TryToGetEntity(passenger)) notifyPreviousEntity(isCorrectPlacing, passenger);
    }
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CharacterCarMatching::CharacterCar)

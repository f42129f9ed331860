/*
 * Keeps a receiver's spots and decides what a placement leads to. The typed receiver asks for a
 * free spot, places the entity there, then reports it here as right or wrong. A right one leads to
 * the full act or the kind's own step, a wrong one to a delayed throw-back.
 */
#include "game/matching/MatchingReceiverBase.h"

#include "game/core/SoundManager.h"
#include "game/matching/MatchingEntityBase.h"

namespace GameplayLogic::Matching {

void MatchingReceiverBase::setRefs() {
    // Cleared first, so a repeated call does not list a spot twice.
    m_Spots.clear();
    if (engine::Node* node = GetNode())
        for (Spot* spot : node->GetComponentsInChildren<Spot>(true)) m_Spots.emplace_back(spot);
}

void MatchingReceiverBase::hideAllTakenSpots() {
    for (const engine::Handle<Spot>& spot : m_Spots) {
        MatchingEntityBase* entity = nullptr;
        if (spot && spot->TryToGetEntity(entity) && !entity->IsHidden()) entity->disableAndIvokeOnHidden();
    }
}

bool MatchingReceiverBase::tryToGetFreeSpot(Spot*& spot) const {
    for (const engine::Handle<Spot>& candidate : m_Spots) {
        if (candidate && !candidate->IsTaken()) {
            spot = candidate.Get();
            return true;
        }
    }
    spot = nullptr;
    return false;
}

bool MatchingReceiverBase::isAllSpotsTaken() const {
    for (const engine::Handle<Spot>& spot : m_Spots)
        if (spot && !spot->IsTaken()) return false;
    return true;
}

bool MatchingReceiverBase::isAllSpotsTakenByKind(const engine::Asset* kind) const {
    for (const engine::Handle<Spot>& spot : m_Spots)
        if (spot && !spot->IsTakenByKind(kind)) return false;
    return true;
}

// The entity must already be in its spot, because the fullness check counts it. With three spots,
// two right and one wrong, the receiver is not full yet.
void MatchingReceiverBase::checkAndHandleCorrectSpotPlacement(Spot* currentSpot, const engine::Asset* kind) {
    SDK::SoundManagerBase::PlayConfigured(&AudioVariablesEditor::DropSound);
    if (!isAllSpotsTakenByKind(kind)) {
        handleCorrectPlacement(currentSpot);
        return;
    }
    onFull.Invoke();
    handleFullPlacement();
}

void MatchingReceiverBase::playWrongDrop() { SDK::SoundManagerBase::PlayConfigured(&AudioVariablesEditor::WrongDropSound); }

void MatchingReceiverBase::handleWrongPlacement(Spot* currentSpot) {
    if (currentSpot) currentSpot->WaitAndThrowBack(m_TimeToThrowBack());
}

}  // namespace GameplayLogic::Matching

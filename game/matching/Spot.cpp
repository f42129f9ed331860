/*
 * Seats a single entity and can send it back, at once or after a wait. Place records and seats it,
 * WaitAndThrowBack arms a tween ending in throwBack, and throwBack empties the spot. ThrowBackNow
 * and OnDisable both end a pending wait, but only the first lets its throw run.
 */
#include "game/matching/Spot.h"

#include "engine/tween/DelayedCall.h"
#include "game/matching/MatchingEntityBase.h"

namespace GameplayLogic::Matching {

bool Spot::IsTaken() const {
    MatchingEntityBase* entity = m_PlacedEntity.Get();
    // An entity whose destruction was requested counts as gone even while its handle still
    // resolves.
    return entity && !entity->IsDestroyRequested();
}

bool Spot::IsTakenByKind(const engine::Asset* kind) const {
    return IsTaken() && m_PlacedEntity->ConfigAsset() == kind;
}

void Spot::OnEnable() { m_PlacedEntity.Reset(); }

void Spot::OnDisable() {
    // Passing false drops the wait without running its throw, unlike ThrowBackNow.
    m_WaitingToThrowTween.Kill(false);
    m_WaitingToThrowTween.Reset();
}

void Spot::Place(MatchingEntityBase* entity) {
    m_PlacedEntity.Reset(entity);
    // Placing null simply empties the spot.
    if (!entity) return;
    entity->Release(true);
    updateEntityTransform();
}

void Spot::updateEntityTransform() {
    MatchingEntityBase* entity = m_PlacedEntity.Get();
    if (!entity) return;
    engine::Node* node = entity->GetNode();
    node->SetParent(GetNode(), true);
    node->SetLocalPositionAndRotation(glm::vec3(0.f), glm::quat(1.f, 0.f, 0.f, 0.f));
}

void Spot::throwBack() {
    if (MatchingEntityBase* entity = m_PlacedEntity.Get()) entity->ThrowBack();
    m_PlacedEntity.Reset();
}

void Spot::WaitAndThrowBack(float waitingTime) {
    if (waitingTime > 0.f) {
        // The callback holds a handle, not this, so a spot destroyed during the wait is skipped.
        engine::Handle<Spot> self(this);
        m_WaitingToThrowTween = engine::DelayedCall(waitingTime, [self] {
                                    if (Spot* spot = self.Get()) spot->throwBack();
                                }).SetIgnoreTimeScale(true);
    } else {
        throwBack();
    }
}

void Spot::ThrowBackNow() {
    // Completing the wait runs its throw.
    if (m_WaitingToThrowTween) m_WaitingToThrowTween.Kill(true);
    m_WaitingToThrowTween.Reset();
}

std::vector<MatchingEntityBase*> Spot::PlacedNow() const {
    if (!IsTaken()) return {};
    return {m_PlacedEntity.Get()};
}

bool Spot::TryToGetEntity(MatchingEntityBase*& entity) const {
    // The output can be non-null although the result is false, when destruction is already
    // requested.
    entity = m_PlacedEntity.Get();
    return IsTaken();
}

}  // namespace GameplayLogic::Matching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::Spot)

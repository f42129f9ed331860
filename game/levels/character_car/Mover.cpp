/*
 * Runs a loop of walking and standing. startMoving takes a point and sends the agent there, Update
 * notices the arrival, and stand starts a delayed call that leads back to startMoving.
 * m_TargetPosition is set while walking and empty while standing, so it also tells Update whether
 * there is anything to check. StopMoving breaks the loop and onEndMoving starts it again.
 */
#include "game/levels/character_car/Mover.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/tween/DelayedCall.h"
#include "game/levels/character_car/CharacterPointGiver.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

void Mover::Serialize(engine::Archive& a) {
    MoverBase::Serialize(a);
    a("m_WalkAgent", m_WalkAgent);
    a("m_Animator", m_Animator);
    a("m_NeedToMove", m_NeedToMove);
}

void Mover::setRefs() {
    MoverBase::setRefs();
    m_WalkAgent = GetComponent<engine::NavMeshAgent>();
    if (engine::Node* node = GetNode()) m_Animator = node->GetComponentInChildren<Animation::AnimatorWrapper>(true);
}

void Mover::SetPointGiver(CharacterPointGiver* giver) { m_PointGiver = giver; }

float Mover::m_StandingDelay() { return engine::Random::Range(k_MinStandingDelay, k_MaxStandingDelay); }

void Mover::OnEnable() {
    MoverBase::OnEnable();
    // The agent stays off until startMoving has a destination for it.
    if (engine::NavMeshAgent* agent = m_WalkAgent.Get()) agent->SetEnabled(false);
    if (!m_NeedToMove) return;
    float speed = 0.f;
    if (Animation::AnimatorWrapper* animator = m_Animator.Get()) animator->UpdateMovingAnimation(speed);
    // Without an animator the agent gets a speed of 0.
    if (engine::NavMeshAgent* agent = m_WalkAgent.Get()) agent->SetSpeed(speed);
    startMoving();
}

void Mover::OnDisable() {
    MoverBase::OnDisable();
    killStanding();
}

void Mover::startMoving() {
    if (!m_NeedToMove) return;
    // A target left from before is kept: OnDisable does not clear it, so a character disabled in
    // mid-walk heads for the same point when enabled again.
    if (!m_TargetPosition) {
        if (CharacterPointGiver* giver = m_PointGiver.Get()) m_TargetPosition = giver->GetPoint();
        else return;
    }
    if (engine::NavMeshAgent* agent = m_WalkAgent.Get()) {
        agent->SetEnabled(true);
        agent->SetDestination(*m_TargetPosition);
    }
    if (Animation::AnimatorWrapper* animator = m_Animator.Get()) animator->SetMovingState(true);
}

void Mover::Update() {
    if (!m_TargetPosition) return;
    // The distance counts height too, and exactly 1.5 is an arrival.
    if (glm::distance(GetNode()->Position(), *m_TargetPosition) <= k_ArrivalDistance) stand();
}

void Mover::stand() {
    if (Animation::AnimatorWrapper* animator = m_Animator.Get()) animator->SetMovingState(false);
    // With the target gone, Update returns early, so one arrival starts one pause only.
    m_TargetPosition.reset();
    if (engine::NavMeshAgent* agent = m_WalkAgent.Get()) agent->SetEnabled(false);
    killStanding();
    engine::Handle<Mover> self(this);
    // The pause ignores the time scale, so it lasts as long in slowed play. The callback goes
    // through a handle, as the mover may be destroyed before the delay ends.
    m_StandingTweenDelay = engine::DelayedCall(m_StandingDelay(), [self] {
                               if (Mover* mover = self.Get()) {
                                   // Reset before walking on, so IsStanding() is false again.
                                   mover->m_StandingTweenDelay.Reset();
                                   mover->startMoving();
                               }
                           }).SetIgnoreTimeScale(true);
}

void Mover::killStanding() {
    if (m_StandingTweenDelay) m_StandingTweenDelay.Kill(false);
    m_StandingTweenDelay.Reset();
}

void Mover::StopMoving() {
    m_TargetPosition.reset();
    // A pause still running would otherwise call startMoving and switch the agent back on after
    // the stop.
    killStanding();
    if (engine::NavMeshAgent* agent = m_WalkAgent.Get()) agent->SetEnabled(false);
    MoverBase::StopMoving();
}

void Mover::onEndMoving() {
    MoverBase::onEndMoving();
    // StopMoving cleared the target, so the walk resumes towards a fresh point from the giver.
    startMoving();
}

}  // namespace GameplayLogic::Matching::CharacterCarMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CharacterCarMatching::Mover)

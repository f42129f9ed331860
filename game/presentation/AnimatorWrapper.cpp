/*
 * Drives a character's animator by parameter name. setRefs finds the animator that the other
 * methods use, and they leave animation alone when it is missing. Idle poses and walk styles are
 * drawn from the one record in the game configuration, so all characters share those random
 * providers. Blend indices are written before the trigger or flag that brings their state up.
 */
#include "game/presentation/AnimatorWrapper.h"

#include "game/core/GameConfig.h"

namespace GameplayLogic::Animation {

void AnimatorWrapper::setRefs() {
    if (engine::Node* node = GetNode()) m_Animator = node->GetComponentInChildren<engine::Animator>(true);
}

CharacterAnimationData* AnimatorWrapper::m_Data() {
    GameConfig* config = GameConfig::Instance();
    return config ? &config->GamePlay().CharacterAnimationData : nullptr;
}

void AnimatorWrapper::SetController(const engine::AnimatorController* controller) {
    engine::Animator* animator = m_Animator.Get();
    if (!animator) return;
    // Without a configuration the null controller is passed on to the animator as it is.
    if (!controller)
        if (CharacterAnimationData* data = m_Data()) controller = data->DefaultAnimatorController;
    // Controllers are shared loaded assets; the animator keeps its own playing state.
    animator->SetController(const_cast<engine::AnimatorController*>(controller));
}

bool AnimatorWrapper::isDefaultAnimatorController() const {
    engine::Animator* animator = m_Animator.Get();
    CharacterAnimationData* data = m_Data();
    // The GetController test keeps an animator without a controller from counting as default.
    return animator && data && animator->GetController() &&
           animator->UsesController(data->DefaultAnimatorController);
}

void AnimatorWrapper::UpdateIdleAnimation() {
    engine::Animator* animator = m_Animator.Get();
    if (!animator) return;
    // Only the default controller has a blend of idle poses.
    if (!isDefaultAnimatorController()) {
        animator->SetFloat(k_IdleIndex, 0.f);
        return;
    }
    // m_Data cannot be null here: isDefaultAnimatorController returned true only after checking
    // it.
    animator->SetFloat(k_IdleIndex, static_cast<float>(m_Data()->IdleAnimation.GetRandom()));
}

void AnimatorWrapper::UpdateMovingAnimation(float& speed) {
    CharacterAnimationData* data = m_Data();
    if (!data) return;
    // One draw supplies both index and speed, so the stride matches the movement. Without a
    // configuration the caller's speed stays untouched; without an animator it is still set.
    const CharacterAnimationData::RandomMovingAnimation::Data style = data->MovingAnimation.GetRandom();
    if (engine::Animator* animator = m_Animator.Get())
        animator->SetFloat(k_MovingIndex, static_cast<float>(static_cast<int>(style.Index())));
    speed = style.Speed();
}

void AnimatorWrapper::SetMovingState(bool isMoving) {
    // A character that stops shows a freshly drawn idle.
    if (!isMoving) UpdateIdleAnimation();
    if (engine::Animator* animator = m_Animator.Get()) animator->SetBool(k_Moving, isMoving);
}

void AnimatorWrapper::SetFallingState(bool isFalling) {
    engine::Animator* animator = m_Animator.Get();
    if (!animator) return;
    // A landing's pending Idle must not fire once a new fall has begun.
    animator->ResetTrigger(k_Idle);
    // On landing, Idle is cleared above and set again here, so it ends up pending either way.
    animator->SetTrigger(isFalling ? k_Falling : k_Idle);
}

void AnimatorWrapper::Restart() {
    if (engine::Animator* animator = m_Animator.Get()) animator->Restart();
}

void AnimatorWrapper::Sit() {
    if (engine::Animator* animator = m_Animator.Get()) animator->SetTrigger(k_Sitting);
}

void AnimatorWrapper::Celebrate(int winIndex) {
    engine::Animator* animator = m_Animator.Get();
    if (!animator) return;
    // Set before the trigger, so the win state already blends to the requested clip when it
    // starts.
    animator->SetFloat(k_WinIndex, static_cast<float>(winIndex));
    animator->SetTrigger(k_Win);
}

void AnimatorWrapper::Dance() {
    if (engine::Animator* animator = m_Animator.Get()) animator->SetTrigger(k_Dance);
}

}  // namespace GameplayLogic::Animation

TT_REGISTER_COMPONENT(GameplayLogic::Animation::AnimatorWrapper)

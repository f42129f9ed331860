#pragma once
#include "engine/anim/Animator.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/presentation/CharacterAnimationData.h"

namespace GameplayLogic::Animation {

// Turns what a character's logic knows (standing, walking, dangling, seated) into the parameters
// of its animator, with random idle poses and walk styles from the shared animation data.
class AnimatorWrapper : public engine::Behaviour {
    TT_TYPE(AnimatorWrapper)
public:
    static constexpr const char* k_Idle = "Idle";
    static constexpr const char* k_Moving = "Moving";
    static constexpr const char* k_Falling = "Falling";
    static constexpr const char* k_Sitting = "Sitting";
    static constexpr const char* k_IdleIndex = "IdleIndex";
    static constexpr const char* k_MovingIndex = "MovingIndex";
    static constexpr const char* k_Win = "Win";
    static constexpr const char* k_WinIndex = "WinIndex";
    static constexpr const char* k_Dance = "Dance";
    // The win clips of the walking characters' controller: on their feet, or in a car seat.
    static constexpr int k_StandingWin = 0;
    static constexpr int k_SeatedWin = 1;

    void Serialize(engine::Archive& a) override { a("m_Animator", m_Animator); }
    // The first animator on the node or below it.
    void setRefs() override;

    // Unset means the configuration's default controller.
    void SetController(const engine::AnimatorController* controller);
    void UpdateIdleAnimation();
    // Picks a walk style and returns its speed.
    void UpdateMovingAnimation(float& speed);
    void SetMovingState(bool isMoving);
    void SetFallingState(bool isFalling);
    void Sit();
    // Cheers with the win clip of `winIndex`, or dances; both loop until something else is asked.
    void Celebrate(int winIndex);
    void Dance();
    bool isDefaultAnimatorController() const;
    // A character coming on stage starts from the default state and pose, whatever it did before.
    void Restart();

    engine::Animator* GetAnimator() const { return m_Animator.Get(); }

private:
    // Read anew on every use; null without a configuration.
    static CharacterAnimationData* m_Data();

    engine::Handle<engine::Animator> m_Animator;
};

}  // namespace GameplayLogic::Animation

/*
 * Writes a random whole number to the animator's IdleIndex parameter whenever the node's component
 * is enabled.
 */
#include "game/levels/cloth/IdleRandomSetter.h"

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"

namespace GameplayLogic::Matching::ClothMatching {

void IdleRandomSetter::setRefs() { m_Animator = GetNode()->GetComponent<engine::Animator>(); }

// Drawn anew on each activation, so the variant may change or repeat; without an animator nothing
// happens.
void IdleRandomSetter::OnEnable() {
    if (engine::Animator* animator = m_Animator.Get())
        animator->SetFloat("IdleIndex", static_cast<float>(engine::Random::Range(0, 5)));
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::IdleRandomSetter)

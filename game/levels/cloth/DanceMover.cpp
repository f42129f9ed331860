/*
 * Listens for the win event while enabled and answers it with a short tween, at most once per
 * activation.
 */
#include "game/levels/cloth/DanceMover.h"

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/tween/NodeTweens.h"
#include "game/levels/cloth/ClothMatchingLevel.h"

namespace GameplayLogic::Matching::ClothMatching {

void DanceMover::Serialize(engine::Archive& a) { a("m_MovingPosition", m_MovingPosition); }

void DanceMover::Awake() { m_StartPosition = GetNode()->Position(); }

void DanceMover::OnEnable() {
    ClothMatchingLevel::onWin.Add(this, &DanceMover::move);
    m_Subscribed = true;
}

void DanceMover::OnDisable() {
    if (m_Subscribed) ClothMatchingLevel::onWin.Remove(this, &DanceMover::move);
    m_Subscribed = false;
    // The tween has to stop before the position is restored, or it could carry the node away
    // again.
    m_Move.Kill();
    GetNode()->SetPosition(m_StartPosition);
}

void DanceMover::move() {
    // Unsubscribes on the first win; clearing the flag keeps OnDisable from removing the listener
    // twice.
    ClothMatchingLevel::onWin.Remove(this, &DanceMover::move);
    m_Subscribed = false;
    m_Move = engine::Tweens::Move(GetNode(), m_MovingPosition, 0.2f);
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::DanceMover)

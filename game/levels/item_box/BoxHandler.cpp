/*
 * Brings one box after another into play until the needed number is full. Init stores the counts
 * and takes the first box from the pool, and the level start shows it. Each full box is then
 * counted off, and either the win is declared or a new box is spawned and handed to the pushers
 * with the old one. The onFull subscription follows m_CurrentBox: spawn adds it, and a full box or
 * OnDisable removes it.
 */
#include "game/levels/item_box/BoxHandler.h"

#include <algorithm>

#include "game/core/GameManager.h"
#include "game/levels/item_box/Box.h"
#include "game/levels/item_box/PusherHandler.h"
#include "game/matching/ReceiverPool.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

engine::ui::Sprite* BoxHandler::m_Icon() const { return m_LevelVisualData().Box; }

void BoxHandler::setRefs() {
    MatchingReceiverHandlerBase::setRefs();
    m_PusherHandler = GetNode()->GetComponentInChildren<PusherHandler>(true);
}

void BoxHandler::OnEnable() {
    MatchingReceiverHandlerBase::OnEnable();
    SDK::GameManager::onLevelStarted.Add(this, &BoxHandler::onLevelStarted);
}

void BoxHandler::OnDisable() {
    MatchingReceiverHandlerBase::OnDisable();
    SDK::GameManager::onLevelStarted.Remove(this, &BoxHandler::onLevelStarted);
    if (Box* box = m_CurrentBox.Get()) {
        box->onFull.Remove(this, &BoxHandler::onFullBox);
        // A box that was never shown is not hidden by the reset: its holder goes back from here.
        if (!box->GetNode()->ActiveInHierarchy()) box->disableAndIvokeOnHidden();
    }
}

void BoxHandler::Init(int neededAmount, int boxCapacity) {
    m_NeededAmount = neededAmount;
    m_BoxCapacity = boxCapacity;
    // Activation comes before the spawn, so the handler already listens for the level start that
    // shows the box.
    GetNode()->SetActive(true);
    spawn();
}

// With 3 boxes needed and the current one holding 1 of 3 items, one box is waiting and 2 are to
// come.
Winnability BoxHandler::Outlook() const {
    Winnability outlook;
    int toCome = m_NeededAmount;
    if (Box* box = m_CurrentBox.Get()) {
        const Winnability::Receiver state = receiverState(*box);
        if (state.filled < state.capacity) {
            outlook.Waiting.push_back(state);
            --toCome;
        }
    }
    // Clamped, so a box in play beyond the needed number cannot give a negative count.
    outlook.ToCome = std::max(0, toCome);
    outlook.ToComeCapacity = m_BoxCapacity;
    addFreeEntities(outlook);
    return outlook;
}

void BoxHandler::spawn() {
    // Reset before the early returns, so a failed spawn leaves no box in play instead of the old
    // one.
    m_CurrentBox.Reset();
    ReceiverPool* pool = ReceiverPool::Instance();
    ReceiverHolder* holder = pool ? pool->GetPoolable() : nullptr;
    if (!holder) return;
    Box* box = nullptr;
    if (!holder->TryToGetEntity<Box>(box, 0)) return;
    box->GetNode()->SetPosition(GetNode()->Position());
    box->Init(m_BoxCapacity);
    m_CurrentBox.Reset(box);
    box->onFull.Add(this, &BoxHandler::onFullBox);
}

void BoxHandler::onLevelStarted() {
    if (Box* box = m_CurrentBox.Get()) box->Show();
}

void BoxHandler::onFullBox() {
    updateAmount();
    Box* full = m_CurrentBox.Get();
    // Unsubscribed so that this box cannot be counted twice.
    if (full) full->onFull.Remove(this, &BoxHandler::onFullBox);
    m_CurrentBox.Reset();
    // With 2 needed, the first full box leaves 1 and a new box comes; the second leaves 0 and the
    // win follows.
    --m_NeededAmount;
    if (m_NeededAmount <= 0) {
        onWinCondition(k_WinDelay);
        return;
    }
    spawn();
    // The full box is passed from the local pointer, because m_CurrentBox already refers to its
    // successor.
    if (PusherHandler* pushers = m_PusherHandler.Get()) pushers->MoveBoxes(full, m_CurrentBox.Get());
}

}  // namespace GameplayLogic::Matching::ItemBoxMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ItemBoxMatching::BoxHandler)

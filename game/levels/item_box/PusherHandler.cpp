/*
 * Swaps a full box for an empty one through a chain of timed steps, where the end of a tween or
 * delayed call starts the next method. MoveBoxes starts the chain, the first pusher fetches the
 * old box and carries it out, and the second sets off with the new box while the first is still
 * pushing. One exchange runs at a time, and one more can wait in the pending fields. Callbacks
 * hold handles instead of raw pointers, so a step whose handler is gone does nothing.
 */
#include "game/levels/item_box/PusherHandler.h"

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/NodeTweens.h"
#include "game/core/FindingChildExtension.h"
#include "game/levels/item_box/Box.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

using SDK::Extensions::FindingChildExtension;

void PusherHandler::Serialize(engine::Archive& a) { a("m_BoxInnerPosition", m_BoxInnerPosition); }

void PusherHandler::setRefs() {
    engine::Node* node = GetNode();
    m_FirstPusher = FindingChildExtension::FindDeepChild(node, "FirstPusher");
    m_SecondPusher = FindingChildExtension::FindDeepChild(node, "SecondPusher");
    m_TakingBoxPoint = FindingChildExtension::FindDeepChild(node, "TakingBoxPoint");
    m_OutPoint = FindingChildExtension::FindDeepChild(node, "OutPoint");
}

void PusherHandler::CheckContent(engine::ContentReport& report) const {
    if (!m_FirstPusher) report.Problem("the pusher handler needs a FirstPusher below it");
    if (!m_SecondPusher) report.Problem("the pusher handler needs a SecondPusher below it");
    if (!m_TakingBoxPoint) report.Problem("the pusher handler needs a TakingBoxPoint below it");
    if (!m_OutPoint) report.Problem("the pusher handler needs an OutPoint below it");
}

// Both pushers rest where the first one stands now; resetPusher overwrites the second one's own
// position with this one. Must run before resetPusher, which would otherwise send both to the zero
// default.
void PusherHandler::Awake() {
    if (m_FirstPusher) m_PusherInitialPosition = m_FirstPusher->Position();
}

void PusherHandler::OnEnable() {
    resetPusher(m_FirstPusher.Get());
    resetPusher(m_SecondPusher.Get());
}

// Stops the chain at whichever step it has reached, since the pusher tweens and the delayed call
// are what would start the next one. Clearing the flags lets MoveBoxes start afresh after the next
// enable instead of queueing behind an exchange that was cut short.
void PusherHandler::OnDisable() {
    if (m_FirstPusher) engine::Tweens::Kill(m_FirstPusher.Get(), false);
    if (m_SecondPusher) engine::Tweens::Kill(m_SecondPusher.Get(), false);
    m_DelayTween.Kill(false);
    m_DelayTween.Reset();
    m_IsExchanging = false;
    m_HasPending = false;
    m_PendingOldBox.Reset();
    m_PendingNewBox.Reset();
}

void PusherHandler::resetPusher(engine::Node* pusher) {
    if (!pusher) return;
    pusher->SetPosition(m_PusherInitialPosition);
    pusher->SetActive(false);
}

// A call during a running exchange is only stored, and a further one replaces it, as there is a
// single pending pair. At normal time scale the first pusher appears at 1.5 s and reaches the box
// at 2.0, the second sets off at 2.25, and both moves are due at 3.25 (2.0 + 1.25 and 2.25 + 1.0).
void PusherHandler::MoveBoxes(Box* box, Box* spawnBox) {
    if (m_IsExchanging) {
        m_HasPending = true;
        m_PendingOldBox.Reset(box);
        m_PendingNewBox.Reset(spawnBox);
        return;
    }
    m_IsExchanging = true;
    m_OldBox.Reset(box);
    m_NewBox.Reset(spawnBox);
    engine::Handle<PusherHandler> self(this);
    // The old box closes while this wait runs.
    m_DelayTween = engine::DelayedCall(k_StartDelay, [self] {
                       if (PusherHandler* handler = self.Get()) handler->reachOldBox();
                   }).SetIgnoreTimeScale(true);
}

void PusherHandler::reachOldBox() {
    engine::Node* pusher = m_FirstPusher.Get();
    engine::Node* taking = m_TakingBoxPoint.Get();
    if (!pusher || !taking) return;
    pusher->SetActive(true);
    engine::Handle<PusherHandler> self(this);
    engine::Tweens::Move(pusher, taking->Position(), k_ReachTime).OnComplete([self] {
        if (PusherHandler* handler = self.Get()) handler->pushOldBoxOut();
    });
}

void PusherHandler::pushOldBoxOut() {
    engine::Node* pusher = m_FirstPusher.Get();
    engine::Node* out = m_OutPoint.Get();
    if (!pusher || !out) return;
    // Hung on the pusher so that the move below carries the box along.
    if (Box* old = m_OldBox.Get()) old->GetNode()->SetParent(pusher, true);
    engine::Handle<PusherHandler> self(this);
    // The box it pushes, kept here: a queued exchange may name the next old box before arrival.
    engine::Handle<Box> pushed = m_OldBox;
    engine::Tweens::Move(pusher, out->Position(), k_PushOutTime).OnComplete([self, pushed] {
        if (PusherHandler* handler = self.Get()) handler->onFirstPusherOut(pushed.Get());
    });
    // The start delay has already fired by now, so the same handle can hold this second wait.
    m_DelayTween = engine::DelayedCall(k_SecondPusherDelay, [self] {
                       if (PusherHandler* handler = self.Get()) handler->bringNewBoxIn();
                   }).SetIgnoreTimeScale(true);
}

void PusherHandler::bringNewBoxIn() {
    engine::Node* pusher = m_SecondPusher.Get();
    engine::Node* taking = m_TakingBoxPoint.Get();
    if (!pusher || !taking) return;
    pusher->SetActive(true);
    if (Box* box = m_NewBox.Get()) {
        // Shown now, so it takes items already while it rides in.
        box->Show();
        engine::Node* node = box->GetNode();
        node->SetParent(pusher, true);
        // Set after the parenting because the offset is measured from the pusher.
        node->SetLocalPosition(m_BoxInnerPosition);
    }
    engine::Handle<PusherHandler> self(this);
    engine::Tweens::Move(pusher, taking->Position(), k_BringInTime).OnComplete([self] {
        if (PusherHandler* handler = self.Get()) handler->onSecondPusherIn();
    });
}

void PusherHandler::onFirstPusherOut(Box* old) {
    resetPusher(m_FirstPusher.Get());
    // Deactivating the pusher has normally hidden the box with it already.
    if (old && !old->IsHidden()) old->disableAndIvokeOnHidden();
}

void PusherHandler::onSecondPusherIn() {
    engine::Node* pusher = m_SecondPusher.Get();
    if (!pusher) return;
    // Let go before the pusher turns back, or the box would ride to the rest position with it and
    // be hidden there.
    if (Box* box = m_NewBox.Get()) box->GetNode()->SetParent(nullptr, true);
    engine::Handle<engine::Node> back(pusher);
    engine::Tweens::Move(pusher, m_PusherInitialPosition, k_ReturnTime).OnComplete([back] {
        if (engine::Node* node = back.Get()) node->SetActive(false);
    });
    // Cleared before MoveBoxes runs again, which would otherwise put the pair straight back in the
    // queue. The pusher needs 1 s to return, and the next exchange calls for it only after 1.5 +
    // 0.5 + 0.25 = 2.25 s.
    m_IsExchanging = false;
    if (!m_HasPending) return;
    // The box that filled during its ride now stands where every full box leaves from.
    m_HasPending = false;
    Box* old = m_PendingOldBox.Get();
    Box* next = m_PendingNewBox.Get();
    m_PendingOldBox.Reset();
    m_PendingNewBox.Reset();
    MoveBoxes(old, next);
}

}  // namespace GameplayLogic::Matching::ItemBoxMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ItemBoxMatching::PusherHandler)

/*
 * Keeps the level's counter label in step with the receiver handlers through two static events:
 * one brings the icon and the needed amount and restarts the count, the other adds one. Both are
 * listened to only while the component is enabled. Showing it also picks its horizontal place,
 * depending on whether a timer is needed.
 */
#include "game/matching/AmountDisplay.h"

#include "engine/ui/RectTransform.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/StringExtension.h"
#include "game/matching/MatchingReceiverHandlerBase.h"
#include "game/matching/TimerDisplay.h"

namespace GameplayLogic::Matching {

void AmountDisplay::setRefs() {
    LevelDisplayBase::setRefs();
    m_IconDisplay.Reset(SDK::Extensions::FindingChildExtension::FindDeepChild<engine::ui::Image>(GetNode(), "Icon"));
}

void AmountDisplay::OnEnable() {
    LevelDisplayBase::OnEnable();
    MatchingReceiverHandlerBase::onAdded.Add(this, &AmountDisplay::onShown);
    MatchingReceiverHandlerBase::onUpdateAmount.Add(this, &AmountDisplay::onUpdated);
}

void AmountDisplay::OnDisable() {
    LevelDisplayBase::OnDisable();
    MatchingReceiverHandlerBase::onAdded.Remove(this, &AmountDisplay::onShown);
    MatchingReceiverHandlerBase::onUpdateAmount.Remove(this, &AmountDisplay::onUpdated);
}

void AmountDisplay::show() {
    LevelDisplayBase::show();
    auto* rect = GetNode()->GetComponent<engine::ui::RectTransform>();
    if (!rect) return;
    // Read before the first move only, since an untimed level sets x to 0 and a later read would
    // take that for the authored place.
    if (!m_HasBesideTimerX) {
        m_BesideTimerX = rect->AnchoredPosition().x;
        m_HasBesideTimerX = true;
    }
    // The timer is looked for under the shared parent, inactive ones included, as it may not be
    // showing yet.
    const TimerDisplay* timer = GetNode()->Parent() ? GetNode()->Parent()->GetComponentInChildren<TimerDisplay>(true) : nullptr;
    const bool timed = timer && timer->NeedToShow();
    // An authored x of 200 stays 200 in a timed level and becomes 0 in an untimed one; y is kept.
    rect->SetAnchoredPosition({timed ? m_BesideTimerX : 0.f, rect->AnchoredPosition().y});
}

void AmountDisplay::onShown(engine::ui::Sprite* icon, int neededAMount) {
    m_NeedToShow = true;
    if (engine::ui::Image* image = m_IconDisplay.Get()) image->SetSprite(icon);
    m_CurrentAmount = 0;
    m_NeededAmount = neededAMount;
    updateDisplay();
}

void AmountDisplay::onUpdated() {
    // The event carries no number, so one raise means one more filled receiver: "0/2" becomes
    // "1/2".
    ++m_CurrentAmount;
    updateDisplay();
}

void AmountDisplay::updateDisplay() {
    if (engine::ui::Text* label = m_TextDisplay.Get())
        label->SetText(SDK::Extensions::StringExtension::Formatted("{0}/{1}", m_CurrentAmount, m_NeededAmount));
}

}  // namespace GameplayLogic::Matching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::AmountDisplay)

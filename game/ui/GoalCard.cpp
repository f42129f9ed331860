/*
 * Prepares a goal sentence when the level's counter reports its icon and amount, then shows it
 * when the level starts. onCounted therefore has to run before onStarted, which does nothing while
 * the pending text is empty. The card goes away through hide, whether the timer, a touch, the
 * level's end or a reset asks for it. Hiding keeps the prepared texts, so the same goal can be
 * shown again and ProgressText keeps working during play.
 */
#include "game/ui/GoalCard.h"

#include "engine/content/Archive.h"
#include "engine/tween/DelayedCall.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/core/StringExtension.h"
#include "game/input/InputHandler.h"
#include "game/matching/MatchingReceiverHandlerBase.h"

namespace SDK::Ui::HUD {

using GameplayLogic::Matching::MatchingReceiverHandlerBase;

void GoalCard::Goal::Serialize(engine::Archive& a) {
    a("Icon", Icon);
    a("Text", Text);
    a("TextOne", TextOne);
    a("Progress", Progress);
}

void GoalCard::Serialize(engine::Archive& a) {
    a("m_Goals", m_Goals);
    a("m_ShowTime", m_ShowTime);
}

void GoalCard::setRefs() {
    m_Visual.Reset(Extensions::FindingChildExtension::FindDeepChild(GetNode(), "Visual"));
    m_Text.Reset(Extensions::FindingChildExtension::FindDeepChild<engine::ui::Text>(GetNode(), "GoalText"));
}

void GoalCard::OnEnable() {
    MatchingReceiverHandlerBase::onAdded.Add(this, &GoalCard::onCounted);
    GameManager::onLevelStarted.Add(this, &GoalCard::onStarted);
    GameManager::onLevelCompleted.Add(this, &GoalCard::hide);
    GameManager::onLevelFailed.Add(this, &GoalCard::hide);
    GameManager::onGameReset.Add(this, &GoalCard::hide);
    InputLogic::InputHandler::onPointerDown.Add(this, &GoalCard::onTouched);
}

void GoalCard::OnDisable() {
    MatchingReceiverHandlerBase::onAdded.Remove(this, &GoalCard::onCounted);
    GameManager::onLevelStarted.Remove(this, &GoalCard::onStarted);
    GameManager::onLevelCompleted.Remove(this, &GoalCard::hide);
    GameManager::onLevelFailed.Remove(this, &GoalCard::hide);
    GameManager::onGameReset.Remove(this, &GoalCard::hide);
    InputLogic::InputHandler::onPointerDown.Remove(this, &GoalCard::onTouched);
    // Stops the timer as well, so it does not fire on a disabled card.
    m_HideCall.Kill();
}

bool GoalCard::IsShown() const {
    const engine::Node* visual = m_Visual.Get();
    // Also false when a parent of the visual is inactive.
    return visual && visual->ActiveInHierarchy();
}

std::string GoalCard::ShownText() const {
    const engine::ui::Text* text = m_Text.Get();
    return IsShown() && text ? text->GetText() : std::string();
}

void GoalCard::onCounted(engine::ui::Sprite* icon, int amount) {
    // Cleared first, so an icon without a goal leaves both texts empty and not those of the
    // previous level.
    m_PendingText.clear();
    m_ProgressFormat.clear();
    for (const Goal& goal : m_Goals) {
        if (goal.Icon != icon) continue;
        m_ProgressFormat = goal.Progress;
        // With amount 1 and a TextOne of "Fill 1 box" that text is used; amount 3 with "Fill {0}
        // boxes" gives "Fill 3 boxes". The first goal with a matching icon wins.
        const std::string& format = amount == 1 && !goal.TextOne.empty() ? goal.TextOne : goal.Text;
        m_PendingText = Extensions::StringExtension::Formatted(format, amount);
        return;
    }
}

// For "{0}/{1} boxes", 2 done of 3 needed gives "2/3 boxes". A needed count of zero or less gives
// no line.
std::string GoalCard::ProgressText(int done, int needed) const {
    if (m_ProgressFormat.empty() || needed <= 0) return std::string();
    return Extensions::StringExtension::Formatted(m_ProgressFormat, done, needed);
}

void GoalCard::onStarted() {
    engine::Node* visual = m_Visual.Get();
    engine::ui::Text* text = m_Text.Get();
    if (!visual || !text || m_PendingText.empty()) return;
    text->SetText(m_PendingText);
    visual->SetActive(true);
    // A timer left from an earlier showing would hide the new card too soon.
    m_HideCall.Kill();
    engine::Handle<GoalCard> self(this);
    m_HideCall = engine::DelayedCall(m_ShowTime, [self] {
        if (self) self->hide();
    });
}

void GoalCard::onTouched(glm::vec2) { hide(); }

void GoalCard::hide() {
    m_HideCall.Kill();
    if (engine::Node* visual = m_Visual.Get()) visual->SetActive(false);
}

}  // namespace SDK::Ui::HUD

TT_REGISTER_COMPONENT(SDK::Ui::HUD::GoalCard)

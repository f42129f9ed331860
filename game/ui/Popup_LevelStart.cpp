/*
 * Shows the start screen and turns a tap on play into a running level. Open takes one of two
 * paths: with SkipStartMenu set the node is not activated and startGame runs by itself after a
 * short delay; otherwise the screen is shown, its label and strip are filled for the current level
 * and a stage reward may be offered. Both paths end in startGame, which closes the popup and
 * starts the level.
 */
#include "game/ui/Popup_LevelStart.h"

#include "engine/tween/DelayedCall.h"
#include "game/core/ButtonExtension.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/core/StringExtension.h"

namespace SDK::Ui::StartLogic {

using Extensions::FindingChildExtension;

void Popup_LevelStart::setRefs() {
    PopupBase::setRefs();
    engine::Node* node = GetNode();
    m_ButtonPlay.Reset(FindingChildExtension::FindDeepChild<engine::ui::Button>(node, "ButtonPlay"));
    m_StageDisplay.Reset(FindingChildExtension::FindDeepChild<engine::ui::Text>(node, "StageDisplay"));
    m_ScrollRect.Reset(node->GetComponentInChildren<engine::ui::ScrollRect>(true));
    m_SlotHandler.Reset(node->GetComponentInChildren<LevelSlotHandler>(true));
    m_StageCompletionPopup.Reset(node->GetComponentInChildren<StageCompletionPopup>(true));
}

void Popup_LevelStart::Awake() { Extensions::ButtonExtension::Set(m_ButtonPlay.Get(), this, &Popup_LevelStart::startGame); }

void Popup_LevelStart::OnDisable() {
    // The strip is built again, from scratch, at the next opening.
    if (engine::ui::ScrollRect* scroll = m_ScrollRect.Get()) scroll->GetNode()->SetActive(false);
}

void Popup_LevelStart::Open() {
    if (GetNode()->ActiveInHierarchy()) return;
    if (m_GameManager()->SkipStartMenu) {
        // The handle is tested when the delay ends, so a popup destroyed in the meantime is left
        // alone. Ignoring the time scale lets the 0.1 s pass even while game time stands still.
        engine::Handle<Popup_LevelStart> self(this);
        engine::DelayedCall(k_SkipDelay, [self] {
            if (self) self->startGame();
        }).SetIgnoreTimeScale(true);
        return;
    }
    GetNode()->SetActive(true);
    setVisualState(1);
    if (engine::ui::Button* play = m_ButtonPlay.Get()) {
        play->SetInteractable(true);
        if (auto* label = play->GetNode()->GetComponentInChildren<engine::ui::Text>())
            label->SetText(Extensions::StringExtension::Formatted(k_PlayLabelFormat, m_GameManager()->CurrentLevel()));
    }
    if (LevelSlotHandler* strip = m_SlotHandler.Get()) strip->Init(m_StageDisplay.Get(), m_ScrollRect.Get());
    offerStageReward();
}

void Popup_LevelStart::startGame() {
    // The screen stays tappable while it fades out; a second tap must not start the level again.
    if (engine::ui::Button* play = m_ButtonPlay.Get()) play->SetInteractable(false);
    Close(false);
    m_GameManager()->StartLevel();
}

void Popup_LevelStart::offerStageReward() {
    StageCompletionPopup* panel = m_StageCompletionPopup.Get();
    LevelSlotHandler* strip = m_SlotHandler.Get();
    if (!panel || !strip || strip->LevelAmount() == 0) return;
    const int level = m_GameManager()->CurrentLevel();
    // Passes only on the first level of a stage after the first. If LevelAmount() is 5, levels 1
    // to 5 stop at the first test, level 8 in a stage starting at 6 stops at the second, and level
    // 6 goes on.
    if (level <= strip->LevelAmount() || strip->StageStartLevel(level) != level) return;
    // The level belongs to the stage just entered, so the finished one is one lower.
    panel->TryToOpen(strip->StageOf(level) - 1);
}

void Popup_LevelStart::setVisualState(int alpha) {
    if (engine::ui::CanvasGroup* group = CanvasGroup()) {
        group->SetAlpha(static_cast<float>(alpha));
        group->SetInteractable(alpha == 1);
    }
}

}  // namespace SDK::Ui::StartLogic

TT_REGISTER_COMPONENT(SDK::Ui::StartLogic::Popup_LevelStart)

/*
 * Runs one stage reward from opening to hiding. TryToOpen shows the panel unless the stored mark
 * equals the stage; a claim, direct or after a rewarded advert, pays the items, stores the mark
 * and fades the panel out once the first item reports its end. m_CurrentStage and m_Multiplier
 * carry the state between these steps, so TryToOpen has to come before a claim. setRefs has to
 * come before Awake, which wires the buttons it found.
 */
#include "game/ui/StageCompletionPopup.h"

#include <string>

#include "engine/content/Archive.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceBatch.h"
#include "engine/ui/UiTweens.h"
#include "game/ui/UiChildSearch.h"
#include "game/core/AdsManager.h"
#include "game/core/ButtonExtension.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/SoundManager.h"
#include "game/core/StorageManager.h"

namespace SDK::Ui::StartLogic {

void StageCompletionPopup::Serialize(engine::Archive& a) { a("m_SaveId", m_SaveId); }

void StageCompletionPopup::setRefs() {
    engine::Node* node = GetNode();
    m_StageDisplay.Reset(Extensions::FindingChildExtension::FindDeepChild<engine::ui::Text>(node, "Text_Stage"));
    // Emptied first, so gathering the references again does not list an item twice and pay it
    // twice.
    m_RewardItems.clear();
    for (RewardItem* item : UiChildSearch::ActiveComponentsInChildren<RewardItem>(node)) m_RewardItems.emplace_back(item);
    m_CanvasGroup.Reset(node->GetComponentInChildren<engine::ui::CanvasGroup>(true));
    m_RewardButtonHandler.Reset(node->GetComponentInChildren<RewardButtonHandler>(true));
}

void StageCompletionPopup::Awake() {
    if (RewardButtonHandler* buttons = m_RewardButtonHandler.Get()) {
        Extensions::ButtonExtension::Set(buttons->ButtonNext(), this, &StageCompletionPopup::onClaim);
        Extensions::ButtonExtension::Set(buttons->ButtonMultiplyEarnings(), this, &StageCompletionPopup::tryToMultiply);
    }
}

void StageCompletionPopup::OnEnable() {
    if (RewardButtonHandler* buttons = m_RewardButtonHandler.Get()) buttons->UpdateButtonState(true);
}

void StageCompletionPopup::TryToOpen(int stage) {
    m_CurrentStage = stage;
    m_Multiplier = 1;
    Savings::StorageManager* storage = Savings::StorageManager::Instance();
    // Only the last paid stage is kept: with 4 stored, stage 4 stays closed and stage 5 opens. The
    // stage and multiplier above are set even when the panel stays shut.
    if (storage && storage->GetInt(m_SaveId, 0) == stage) return;
    if (engine::ui::Text* label = m_StageDisplay.Get()) label->SetText(std::to_string(stage));
    if (engine::ui::CanvasGroup* group = m_CanvasGroup.Get()) {
        // The last claim left the group not interactable and its fade left alpha at 0; without
        // this reset a reopened panel would be invisible and deaf to taps.
        group->SetInteractable(true);
        group->SetAlpha(1.f);
    }
    GetNode()->SetActive(true);
    // It opens and fades like the popups, and sounds like them.
    SoundManagerBase::PlayConfigured(&AudioVariablesEditor::PopupSound);
}

void StageCompletionPopup::onClaim() {
    // Taps are shut off before anything is paid and stay off through the flight and the fade,
    // until the next TryToOpen.
    if (engine::ui::CanvasGroup* group = m_CanvasGroup.Get()) group->SetInteractable(false);
    Savings::StorageManager* storage = Savings::StorageManager::Instance();
    if (storage && storage->GetInt(m_SaveId, 0) == m_CurrentStage) {
        // A second claim of the same stage (a late callback, a double tap) pays nothing.
        engine::Log::Warning("The reward of stage {0} was already taken; it is not paid again.", m_CurrentStage);
        onEarned();
        return;
    }
    // The end callback can arrive after the panel is destroyed, so it holds a handle that is
    // tested before use instead of a bare this.
    engine::Handle<StageCompletionPopup> self(this);
    {
        // Every reward and the stage's "taken" mark reach the disk together: never paid twice, never lost.
        engine::PreferenceBatch claim;
        for (std::size_t i = 0; i < m_RewardItems.size(); ++i) {
            RewardItem* item = m_RewardItems[i].Get();
            if (!item) continue;
            // Only the first item carries the callback: with three items, onEarned starts one fade
            // and plays the sound once, not three times.
            if (i == 0) item->Add(m_Multiplier, [self] { if (self) self->onEarned(); });
            else item->Add(m_Multiplier, {});
        }
        if (storage) storage->SetInt(m_SaveId, m_CurrentStage);
    }
    // A panel without rewards has nothing to wait for.
    if (m_RewardItems.empty()) onEarned();
}

void StageCompletionPopup::tryToMultiply() {
    engine::Handle<StageCompletionPopup> self(this);
    if (AdsManager* ads = AdsManager::Instance())
        ads->TryToShowRewarded([self] { if (self) self->multiplyReward(); }, [self] { if (self) self->onClaim(); });
    if (RewardButtonHandler* buttons = m_RewardButtonHandler.Get()) buttons->UpdateButtonState(false);
}

// The multiplier must be set before onClaim, whose loop reads it: an item of 50 then pays 100. If
// the stage is already marked as taken, onClaim's check still stops the payment.
void StageCompletionPopup::multiplyReward() {
    m_Multiplier = 2;
    onClaim();
}

void StageCompletionPopup::onEarned() {
    engine::ui::CanvasGroup* group = m_CanvasGroup.Get();
    // With no group there is nothing to fade, so the panel hides at once and silently.
    if (!group) {
        hide();
        return;
    }
    SoundManagerBase::PlayConfigured(&AudioVariablesEditor::PopupSound);
    engine::Handle<StageCompletionPopup> self(this);
    engine::ui::UiTweens::TweenAlpha(group, 0.f, k_FadeTime).OnComplete([self] {
        if (self) self->hide();
    });
}

void StageCompletionPopup::hide() {
    // Listeners run before the node is switched off, so IsShown can still be true inside them.
    onHidden.Invoke();
    GetNode()->SetActive(false);
}

}  // namespace SDK::Ui::StartLogic

TT_REGISTER_COMPONENT(SDK::Ui::StartLogic::StageCompletionPopup)

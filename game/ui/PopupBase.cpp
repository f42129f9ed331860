/*
 * Drives a popup's opening and closing as alpha fades of one canvas group. Open activates the
 * node, fades in and then calls the opening hook; Close fades out and ends in hide, which
 * deactivates the node and calls the closing hook. Without a group both skip the fade and call
 * their hook directly. The opening counter and the acted flag decide whether a finished fade may
 * still call the opening hook.
 */
#include "game/ui/PopupBase.h"

#include "engine/tween/NodeTweens.h"
#include "game/core/AdsManager.h"
#include "game/core/SoundManager.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"

namespace SDK::Ui {

namespace {
engine::TweenHandle fadeGroup(engine::ui::CanvasGroup* group, float to, float duration) {
    // Getter and setter share a handle, so a group destroyed during the fade reads as 0 and is not
    // written to.
    engine::Handle<engine::ui::CanvasGroup> target(group);
    return engine::Tweens::To([target] { return target ? target->Alpha() : 0.f; },
                              [target](const float& a) {
                                  if (target) target->SetAlpha(a);
                              },
                              to, duration, group);
}
}  // namespace

void PopupBase::setRefs() {
    m_CanvasGroup.Reset(Extensions::FindingChildExtension::FindDeepChild<engine::ui::CanvasGroup>(GetNode(), "Group"));
}

GameManager* PopupBase::m_GameManager() const { return GameManager::Instance(); }

AdsManager* PopupBase::m_AdsManager() const { return AdsManager::Instance(); }

// A missing configuration was already reported by its lookup; the authored defaults stand in.
float PopupBase::fadeInTime() const {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->Popup().m_FadeInTime : PopupVariablesEditor{}.m_FadeInTime;
}

float PopupBase::fadeOutTime() const {
    const GameConfig* config = GameConfig::Instance();
    return config ? config->Popup().m_FadeOutTime : PopupVariablesEditor{}.m_FadeOutTime;
}

bool PopupBase::actOnce() {
    if (m_HasActed) return false;
    m_HasActed = true;
    return true;
}

void PopupBase::Open() {
    // A popup that is already active is left alone: no second fade, and actOnce is not armed
    // again.
    if (GetNode()->ActiveInHierarchy()) return;
    m_HasActed = false;
    // The callback keeps this number. If the popup is closed and opened again, the first fade
    // carries 1 while m_Opening is 2, so its end is ignored.
    const int opening = ++m_Opening;
    SDK::SoundManagerBase::PlayConfigured(&AudioVariablesEditor::PopupSound);
    GetNode()->SetActive(true);
    engine::ui::CanvasGroup* group = m_CanvasGroup.Get();
    if (!group) {
        onEndOpeningAnimation();
        return;
    }
    group->SetAlpha(0.f);
    group->SetInteractable(true);
    engine::Handle<PopupBase> self(this);
    // The hook wakes the buttons: not once they have acted, nor for a popup closed in between.
    fadeGroup(group, 1.f, fadeInTime()).SetIgnoreTimeScale(fadesInRealTime()).OnComplete([self, opening] {
        if (self && self->m_Opening == opening && !self->m_HasActed && self->GetNode()->ActiveInHierarchy())
            self->onEndOpeningAnimation();
    });
}

void PopupBase::Close(bool closeInstantly) {
    if (!GetNode()->ActiveInHierarchy()) return;
    // Instant closes are silent; a game reset closes the popups that way.
    if (!closeInstantly) SDK::SoundManagerBase::PlayConfigured(&AudioVariablesEditor::PopupSound);
    engine::ui::CanvasGroup* group = m_CanvasGroup.Get();
    if (closeInstantly || !group) {
        if (group) group->SetAlpha(0.f);
        hide();
        return;
    }
    engine::Handle<PopupBase> self(this);
    fadeGroup(group, 0.f, fadeOutTime()).SetIgnoreTimeScale(fadesInRealTime()).OnComplete([self] {
        if (self) self->hide();
    });
}

void PopupBase::hide() {
    if (engine::ui::CanvasGroup* group = m_CanvasGroup.Get()) group->SetInteractable(false);
    // Deactivated before the hook, so code run from the hook already finds this popup closed.
    GetNode()->SetActive(false);
    onEndClosingAnimation();
}

}  // namespace SDK::Ui

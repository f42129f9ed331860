/*
 * Offers a lost level one more chance. The buttons stay disabled through the opening animation and
 * come alive together with the countdown. Continue hands the level back to the game manager, while
 * no-thanks, back and the end of the countdown all lead to giveUp, which swaps this popup for
 * Popup_LevelFailed. Both ways out ask actOnce first and stop the timer before closing.
 */
#include "game/ui/Popup_LevelFailedWithContinue.h"

#include "engine/tween/NodeTweens.h"
#include "game/core/ButtonExtension.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelFailed.h"

namespace SDK::Ui {

using Extensions::FindingChildExtension;

void Popup_LevelFailedWithContinue::setRefs() {
    Popup_LevelFailedBase::setRefs();
    m_ButtonContinue.Reset(FindingChildExtension::FindDeepChild<engine::ui::Button>(GetNode(), "Button_Continue"));
    m_ButtonNoThanks.Reset(FindingChildExtension::FindDeepChild<engine::ui::Button>(GetNode(), "Button_NoThanks"));
    m_LevelFailedTimer.Reset(GetNode()->GetComponentInChildren<LevelFailedTimer>(true));
}

void Popup_LevelFailedWithContinue::Awake() {
    Extensions::ButtonExtension::Set(m_ButtonContinue.Get(), this, &Popup_LevelFailedWithContinue::onContinue);
    Extensions::ButtonExtension::Set(m_ButtonNoThanks.Get(), this, &Popup_LevelFailedWithContinue::giveUp);
}

void Popup_LevelFailedWithContinue::OnEnable() {
    Popup_LevelFailedBase::OnEnable();
    setInteractable(false);
    // Paired with the Remove in OnDisable, so reopening the popup does not pile up subscriptions
    // and run giveUp several times for one countdown.
    if (LevelFailedTimer* timer = m_LevelFailedTimer.Get()) timer->onTimeRunOut.Add(this, &Popup_LevelFailedWithContinue::giveUp);
}

void Popup_LevelFailedWithContinue::OnDisable() {
    if (LevelFailedTimer* timer = m_LevelFailedTimer.Get()) timer->onTimeRunOut.Remove(this, &Popup_LevelFailedWithContinue::giveUp);
}

void Popup_LevelFailedWithContinue::Close(bool closeInstantly) {
    PopupBase::Close(closeInstantly);
    setInteractable(false);
}

void Popup_LevelFailedWithContinue::onEndOpeningAnimation() {
    setInteractable(true);
    if (LevelFailedTimer* timer = m_LevelFailedTimer.Get()) timer->StartTimer();
}

void Popup_LevelFailedWithContinue::setInteractable(bool value) {
    engine::ui::Button* continueButton = m_ButtonContinue.Get();
    if (continueButton) continueButton->SetInteractable(value);
    if (engine::ui::Button* noThanks = m_ButtonNoThanks.Get()) noThanks->SetInteractable(value);
    // The old pulse must end before the scale goes back to 1; otherwise it could keep moving the
    // button, or the next punch could start from a size caught mid-swing.
    m_PunchTween.Kill();
    m_PunchTween.Reset();
    if (!continueButton) return;
    continueButton->GetNode()->SetLocalScale(glm::vec3(1.f));
    // Loops without end, so it lasts until this method runs again; Close does that by passing
    // false.
    if (value) m_PunchTween = engine::Tweens::PunchScale(continueButton->GetNode(), glm::vec3(0.025f), 1.f, 1, 1.f).SetLoops(-1);
}

void Popup_LevelFailedWithContinue::onContinue() {
    if (!actOnce()) return;
    // Stopped at once: a countdown ending during the closing fade must not give up as well.
    if (LevelFailedTimer* timer = m_LevelFailedTimer.Get()) timer->StopTimer();
    m_GameManager()->LevelContinued();
    Close(false);
}

void Popup_LevelFailedWithContinue::giveUp() {
    if (!actOnce()) return;
    if (LevelFailedTimer* timer = m_LevelFailedTimer.Get()) timer->StopTimer();
    // Closed instantly, so the plain failure popup does not open over one that is still fading.
    Close(true);
    if (auto* failed = PopupManager::Instance()->GetPopup<Popup_LevelFailed>()) failed->Open();
}

}  // namespace SDK::Ui

TT_REGISTER_COMPONENT(SDK::Ui::Popup_LevelFailedWithContinue)

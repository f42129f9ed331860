/*
 * Runs a next button and an x2 button for an owner that supplies both actions through Init.
 * UpdateButtonState picks the look, with or without an advert on offer, and SetInteractable
 * decides whether the buttons react and whether x2 pulses. The two are set separately, but both go
 * through stopPulse to end a running pulse.
 */
#include "game/ui/RewardButtonHandler.h"

#include "engine/content/Archive.h"
#include "engine/tween/NodeTweens.h"
#include "game/core/ButtonExtension.h"
#include "game/core/FindingChildExtension.h"

namespace SDK::Ui {

using Extensions::FindingChildExtension;

// m_ActiveX2Sprite is not stored, because setRefs takes it from the x2 button's own image.
void RewardButtonHandler::Serialize(engine::Archive& a) {
    a("m_PassiveNoThanksText", m_PassiveNoThanksText);
    a("m_ActiveNoThanksText", m_ActiveNoThanksText);
    a("m_PassiveNoThanksSize", m_PassiveNoThanksSize);
    a("m_ActiveNoThanksSize", m_ActiveNoThanksSize);
    a("m_PassiveX2Sprite", m_PassiveX2Sprite);
}

// Has to run before the first UpdateButtonState(false): that call changes the x2 image, and a
// later lookup would save the plain picture as the advert-offered one.
void RewardButtonHandler::setRefs() {
    engine::Node* node = GetNode();
    m_ButtonNext.Reset(FindingChildExtension::FindDeepChild<engine::ui::Button>(node, "Button_Next"));
    m_ButtonMultiplyEarnings.Reset(FindingChildExtension::FindDeepChild<engine::ui::Button>(node, "Button_x2"));
    engine::ui::Button* x2 = m_ButtonMultiplyEarnings.Get();
    m_ButtonMultiplyEarningsImage.Reset(x2 ? x2->GetComponent<engine::ui::Image>() : nullptr);
    m_AvailableAdDisplay.Reset(FindingChildExtension::FindDeepChild<engine::Node>(node, "AvailableAdDisplay"));
    m_UnavailableAdDisplay.Reset(FindingChildExtension::FindDeepChild<engine::Node>(node, "UnavailableAdDisplay"));
    engine::ui::Button* next = m_ButtonNext.Get();
    // Searched under the next button only, so a "Text" elsewhere in the popup is not picked up.
    m_NoThanksDisplay.Reset(next ? FindingChildExtension::FindDeepChild<engine::ui::Text>(next->GetNode(), "Text") : nullptr);
    // The advert-offered picture is the one the x2 button was authored with.
    if (engine::ui::Image* image = m_ButtonMultiplyEarningsImage.Get()) m_ActiveX2Sprite = image->GetSprite();
}

void RewardButtonHandler::Init(std::function<void()> simpleAction, std::function<void()> multiplyAction) {
    Extensions::ButtonExtension::Set(m_ButtonNext.Get(), std::move(simpleAction));
    Extensions::ButtonExtension::Set(m_ButtonMultiplyEarnings.Get(), std::move(multiplyAction));
}

void RewardButtonHandler::UpdateButtonState(bool value) {
    if (!value) stopPulse();
    if (engine::Node* available = m_AvailableAdDisplay.Get()) available->SetActive(value);
    if (engine::Node* unavailable = m_UnavailableAdDisplay.Get()) unavailable->SetActive(!value);
    if (engine::ui::Text* label = m_NoThanksDisplay.Get()) {
        // The names run opposite to value: with an advert on offer the next button is the refusal
        // and takes the passive text, without one it takes the active text.
        label->SetText(value ? m_PassiveNoThanksText : m_ActiveNoThanksText);
        label->SetFontSize(value ? m_PassiveNoThanksSize : m_ActiveNoThanksSize);
    }
    if (engine::ui::Image* image = m_ButtonMultiplyEarningsImage.Get())
        image->SetSprite(value ? m_ActiveX2Sprite : m_PassiveX2Sprite);
}

void RewardButtonHandler::SetInteractable(bool value, bool punchMultiplyButton) {
    if (engine::ui::Button* next = m_ButtonNext.Get()) next->SetInteractable(value);
    engine::ui::Button* x2 = m_ButtonMultiplyEarnings.Get();
    if (x2) x2->SetInteractable(value);
    // The old pulse ends on each call, so repeated calls do not stack tweens and disabling the
    // buttons also stills x2. SetInteractable(true, false) leaves x2 usable but at rest.
    stopPulse();
    if (value && punchMultiplyButton && x2)
        m_PunchTween = engine::Tweens::PunchScale(x2->GetNode(), glm::vec3(0.025f), 1.f, 1, 1.f).SetLoops(-1);
}

void RewardButtonHandler::stopPulse() {
    m_PunchTween.Kill();
    m_PunchTween.Reset();
    // Reset after the kill, since a punch stopped mid-swing can leave x2 off its normal size.
    if (engine::ui::Button* x2 = m_ButtonMultiplyEarnings.Get()) x2->GetNode()->SetLocalScale(glm::vec3(1.f));
}

}  // namespace SDK::Ui

TT_REGISTER_COMPONENT(SDK::Ui::RewardButtonHandler)

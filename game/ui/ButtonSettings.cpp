/*
 * Runs a two-state toggle for the settings popup, where onTapAction holds what the next tap does.
 * A tap locks the button and calls that action; the popup's onOpen or onClose event then unlocks
 * it and selects the opposite action. Level start closes the popup and hides the button, and a
 * game reset shows it again with opening as the next action.
 */
#include "game/ui/ButtonSettings.h"

#include "game/core/ButtonExtension.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_Settings.h"

namespace SDK::Ui::Settings {

void ButtonSettings::setRefs() {
    m_Button.Reset(GetNode()->GetComponentInChildren<engine::ui::Button>(true));
    m_Icon.Reset(Extensions::FindingChildExtension::FindDeepChild<engine::Node>(GetNode(), "Icon"));
    m_Image.Reset(GetComponent<engine::ui::Image>());
}

void ButtonSettings::Awake() { Extensions::ButtonExtension::Set(m_Button.Get(), this, &ButtonSettings::onTap); }

void ButtonSettings::OnEnable() {
    // Every enable starts from the closed state, because popup events raised while this was
    // disabled were not received.
    onTapAction = &ButtonSettings::open;
    Popup_Settings::onOpen.Add(this, &ButtonSettings::onPanelOpened);
    Popup_Settings::onClose.Add(this, &ButtonSettings::onPanelClosed);
    GameManager::onGameReset.Add(this, &ButtonSettings::show);
    GameManager::onLevelStarted.Add(this, &ButtonSettings::hide);
}

void ButtonSettings::OnDisable() {
    Popup_Settings::onOpen.Remove(this, &ButtonSettings::onPanelOpened);
    Popup_Settings::onClose.Remove(this, &ButtonSettings::onPanelClosed);
    GameManager::onGameReset.Remove(this, &ButtonSettings::show);
    GameManager::onLevelStarted.Remove(this, &ButtonSettings::hide);
}

void ButtonSettings::onTap() {
    // Locked until the panel reports the end of its animation.
    if (engine::ui::Button* button = m_Button.Get()) button->SetInteractable(false);
    (this->*onTapAction)();
}

void ButtonSettings::open() {
    if (auto* panel = PopupManager::Instance()->GetPopup<Popup_Settings>()) panel->Open();
}

void ButtonSettings::close() {
    if (auto* panel = PopupManager::Instance()->GetPopup<Popup_Settings>()) panel->Close(false);
}

// The action flips on the popup's report and not on the tap, so it follows what the popup really
// did, even when something else opened it.
void ButtonSettings::onPanelOpened() {
    if (engine::ui::Button* button = m_Button.Get()) button->SetInteractable(true);
    onTapAction = &ButtonSettings::close;
}

void ButtonSettings::onPanelClosed() {
    if (engine::ui::Button* button = m_Button.Get()) button->SetInteractable(true);
    onTapAction = &ButtonSettings::open;
}

void ButtonSettings::show() {
    onTapAction = &ButtonSettings::open;
    setVisual(true);
}

void ButtonSettings::hide() {
    if (auto* panel = PopupManager::Instance()->GetPopup<Popup_Settings>()) panel->Close(true);
    // Comes after Close, since onPanelClosed makes the button interactable and would otherwise
    // undo the hiding if it ran during that call.
    setVisual(false);
}

void ButtonSettings::setVisual(bool on) {
    if (engine::Node* icon = m_Icon.Get()) icon->SetActive(on);
    if (engine::ui::Button* button = m_Button.Get()) button->SetInteractable(on);
    if (engine::ui::Image* image = m_Image.Get()) image->SetRaycastTarget(on);
}

}  // namespace SDK::Ui::Settings

TT_REGISTER_COMPONENT(SDK::Ui::Settings::ButtonSettings)

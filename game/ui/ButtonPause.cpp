/*
 * Follows the level events of GameManager to switch a pause button on at level start and off when
 * the level is decided, completed, failed or reset. All of these go through setVisual, which keeps
 * m_IsShown, the icon and the input state in step. A tap is passed on to the popup manager only
 * while the button is shown.
 */
#include "game/ui/ButtonPause.h"

#include "engine/ui/Image.h"
#include "game/core/ButtonExtension.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/ui/PopupManager.h"

namespace SDK::Ui::HUD {

void ButtonPause::setRefs() {
    m_Button.Reset(GetNode()->GetComponentInChildren<engine::ui::Button>(true));
    m_Icon.Reset(Extensions::FindingChildExtension::FindDeepChild<engine::Node>(GetNode(), "Icon"));
}

void ButtonPause::Awake() { Extensions::ButtonExtension::Set(m_Button.Get(), this, &ButtonPause::onTap); }

void ButtonPause::OnEnable() {
    // Starts hidden; a later onLevelStarted brings the button up.
    setVisual(false);
    GameManager::onLevelStarted.Add(this, &ButtonPause::show);
    GameManager::onLevelDecided.Add(this, &ButtonPause::hide);
    GameManager::onLevelCompleted.Add(this, &ButtonPause::hide);
    GameManager::onLevelFailed.Add(this, &ButtonPause::hide);
    GameManager::onGameReset.Add(this, &ButtonPause::hide);
}

void ButtonPause::OnDisable() {
    GameManager::onLevelStarted.Remove(this, &ButtonPause::show);
    GameManager::onLevelDecided.Remove(this, &ButtonPause::hide);
    GameManager::onLevelCompleted.Remove(this, &ButtonPause::hide);
    GameManager::onLevelFailed.Remove(this, &ButtonPause::hide);
    GameManager::onGameReset.Remove(this, &ButtonPause::hide);
}

void ButtonPause::onTap() {
    if (!m_IsShown) return;
    if (PopupManager* popups = PopupManager::Instance()) popups->OpenPause();
}

void ButtonPause::show() { setVisual(true); }

void ButtonPause::hide() { setVisual(false); }

// Switches the parts and leaves this node active: disabling the node would run OnDisable and drop
// the onLevelStarted subscription that shows the button again.
void ButtonPause::setVisual(bool on) {
    m_IsShown = on;
    if (engine::Node* icon = m_Icon.Get()) icon->SetActive(on);
    if (engine::ui::Button* button = m_Button.Get()) button->SetInteractable(on);
    if (auto* image = GetComponent<engine::ui::Image>()) image->SetRaycastTarget(on);
}

}  // namespace SDK::Ui::HUD

TT_REGISTER_COMPONENT(SDK::Ui::HUD::ButtonPause)

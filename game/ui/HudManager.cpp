/*
 * Keeps a level label in step with the game: loading a level writes its number, starting it
 * reveals the label, and completion or failure hides it. setLevel both writes and hides, so a new
 * number stays unseen until play starts.
 */
#include "game/ui/HudManager.h"

#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/core/StringExtension.h"

namespace SDK::Ui::HUD {

void HudManager::setRefs() {
    m_LevelDisplay.Reset(Extensions::FindingChildExtension::FindDeepChild<engine::ui::Text>(GetNode(), "LevelDisplay"));
}

void HudManager::OnAwakeEvent() { Singleton::OnAwakeEvent(); }

void HudManager::OnEnable() {
    // Fills the label from the current level at once, as a load that happened before this
    // subscription would not be reported.
    setLevel(GameManager::Instance()->CurrentLevel());
    GameManager::onLevelLoaded.Add(this, &HudManager::setLevel);
    GameManager::onLevelStarted.Add(this, &HudManager::show);
    GameManager::onLevelCompleted.Add(this, &HudManager::hide);
    GameManager::onLevelFailed.Add(this, &HudManager::hide);
}

void HudManager::OnDisable() {
    // The singleton base has its own OnDisable work, which this override would otherwise replace.
    Singleton::OnDisable();
    GameManager::onLevelLoaded.Remove(this, &HudManager::setLevel);
    GameManager::onLevelStarted.Remove(this, &HudManager::show);
    GameManager::onLevelCompleted.Remove(this, &HudManager::hide);
    GameManager::onLevelFailed.Remove(this, &HudManager::hide);
}

void HudManager::setLevel(int level) {
    engine::ui::Text* label = m_LevelDisplay.Get();
    if (!label) return;
    label->SetText(Extensions::StringExtension::Formatted(k_LevelStringFormat, level));
    // Only the label's node is switched off; this component stays enabled and keeps receiving the
    // event that shows it.
    label->GetNode()->SetActive(false);
}

void HudManager::show() {
    if (engine::ui::Text* label = m_LevelDisplay.Get()) label->GetNode()->SetActive(true);
}

void HudManager::hide() {
    if (engine::ui::Text* label = m_LevelDisplay.Get()) label->GetNode()->SetActive(false);
}

}  // namespace SDK::Ui::HUD

TT_REGISTER_COMPONENT(SDK::Ui::HUD::HudManager)

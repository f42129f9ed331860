/*
 * Ties a display's visual part to the course of a level. Enabling subscribes to the three game
 * events and disabling removes the same three, so a disabled display misses any start or end.
 * Nothing here sets m_NeedToShow, so a derived display has to set it before the level starts.
 */
#include "game/matching/LevelDisplayBase.h"

#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"

namespace GameplayLogic::Matching {

using SDK::Extensions::FindingChildExtension;

void LevelDisplayBase::setRefs() {
    m_Visual.Reset(FindingChildExtension::FindDeepChild<engine::Node>(GetNode(), "Visual"));
    m_TextDisplay.Reset(FindingChildExtension::FindDeepChild<engine::ui::Text>(GetNode(), "TextDisplay"));
}

void LevelDisplayBase::OnEnable() {
    SDK::GameManager::onLevelStarted.Add(this, &LevelDisplayBase::show);
    SDK::GameManager::onLevelCompleted.Add(this, &LevelDisplayBase::hide);
    SDK::GameManager::onLevelFailed.Add(this, &LevelDisplayBase::hide);
}

void LevelDisplayBase::OnDisable() {
    SDK::GameManager::onLevelStarted.Remove(this, &LevelDisplayBase::show);
    SDK::GameManager::onLevelCompleted.Remove(this, &LevelDisplayBase::hide);
    SDK::GameManager::onLevelFailed.Remove(this, &LevelDisplayBase::hide);
}

void LevelDisplayBase::show() {
    if (!m_NeedToShow) return;
    if (engine::Node* visual = m_Visual.Get()) visual->SetActive(true);
}

void LevelDisplayBase::hide() {
    // Dropping the request too means a later level start shows nothing until it is set again.
    m_NeedToShow = false;
    if (engine::Node* visual = m_Visual.Get()) visual->SetActive(false);
}

}  // namespace GameplayLogic::Matching

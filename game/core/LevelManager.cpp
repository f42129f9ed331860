/*
 * Turns the game manager's load and reset events into switching level nodes on and off. The
 * gathered list is cut at the serialized start index during awake, and level numbers past its end
 * cycle through that tail.
 */
#include "game/core/LevelManager.h"

#include "game/core/GameManager.h"

void LevelManager::Serialize(engine::Archive& a) {
    Singleton::Serialize(a);
    a("m_LoopedLevelStartIndex", m_LoopedLevelStartIndex);
}

void LevelManager::setRefs() {
    m_Levels.clear();
    for (Level* level : GetNode()->GetComponentsInChildren<Level>(true)) m_Levels.emplace_back(level);
}

void LevelManager::OnAwakeEvent() {
    if (m_Levels.empty()) {
        GetNode()->SetActive(false);
        return;
    }
    // A start index past the end would give an invalid iterator range. The cycle stays empty
    // instead, and getLevelData then repeats the whole list.
    if (static_cast<int>(m_Levels.size()) < m_LoopedLevelStartIndex) return;
    m_LoopedLevels.assign(m_Levels.begin() + m_LoopedLevelStartIndex, m_Levels.end());
}

void LevelManager::OnEnable() {
    SDK::GameManager::onGameReset.Add(this, &LevelManager::resetLevel);
    SDK::GameManager::onLevelLoaded.Add(this, &LevelManager::onLevelLoaded);
}

void LevelManager::OnDisable() {
    Singleton::OnDisable();
    SDK::GameManager::onGameReset.Remove(this, &LevelManager::resetLevel);
    SDK::GameManager::onLevelLoaded.Remove(this, &LevelManager::onLevelLoaded);
}

void LevelManager::resetLevel() {
    if (Level* current = m_CurrentLevel.Get()) current->GetNode()->SetActive(false);
}

void LevelManager::onLevelLoaded(int level) {
    // The previous level is not switched off here but in resetLevel, so the reset event has to
    // come first or two levels stay active.
    m_CurrentLevel.Reset(getLevelData(level));
    Level* current = m_CurrentLevel.Get();
    if (!current) return;
    current->GetNode()->SetActive(true);
    onLevelAdded.Invoke(current);
}

Level* LevelManager::getLevelData(int level) const {
    const int count = static_cast<int>(m_Levels.size());
    if (count == 0) return nullptr;
    // Numbers below 1 have no level of their own: they play the first one.
    const int index = std::max(0, level - 1);
    if (index < count) return m_Levels[static_cast<std::size_t>(index)].Get();
    const int cycle = static_cast<int>(m_LoopedLevels.size());
    // Without a cycle configured the whole list repeats.
    if (cycle == 0) return m_Levels[static_cast<std::size_t>(index % count)].Get();
    // With 12 levels and start index 10 the cycle holds levels 11 and 12: number 13 has index 12,
    // (12 - 12) % 2 = 0, so level 11 plays.
    return m_LoopedLevels[static_cast<std::size_t>((index - count) % cycle)].Get();
}

TT_REGISTER_COMPONENT(LevelManager)

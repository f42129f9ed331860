#include "game/core/LevelSaver.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"

namespace SDK {

int LevelSaver::LoadLevel() {
    m_CurrentLevel = engine::Prefs::GetInt(m_LevelSavingPath, 1);
    return m_CurrentLevel;
}

void LevelSaver::AddLevelAndSave() {
    m_CurrentLevel += 1;
    engine::Prefs::SetInt(m_LevelSavingPath, m_CurrentLevel);
}

void LevelSaver::RemoveLevelAndSave() {
    m_CurrentLevel -= 1;
    engine::Prefs::SetInt(m_LevelSavingPath, std::max(0, m_CurrentLevel));
}

}  // namespace SDK

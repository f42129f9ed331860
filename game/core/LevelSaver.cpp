#include "game/core/LevelSaver.h"

#include <algorithm>

#include "engine/prefs/Prefs.h"
#include "game/core/StoredNumber.h"

namespace SDK {

int LevelSaver::LoadLevel() {
    m_CurrentLevel = Savings::StoredNumber::Read(m_LevelSavingPath, 1, 1, k_MaxLevel);
    return m_CurrentLevel;
}

void LevelSaver::AddLevelAndSave() {
    // At the top the number stays there instead of wrapping negative.
    m_CurrentLevel = std::min(m_CurrentLevel, k_MaxLevel - 1) + 1;
    engine::Prefs::SetInt(m_LevelSavingPath, m_CurrentLevel);
}

void LevelSaver::RemoveLevelAndSave() {
    m_CurrentLevel -= 1;
    engine::Prefs::SetInt(m_LevelSavingPath, std::max(0, m_CurrentLevel));
}

}  // namespace SDK

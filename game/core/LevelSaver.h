#pragma once
#include <string>

namespace SDK {

// The player's 1-based level number, in memory and in the preference store.
class LevelSaver {
public:
    // Far beyond any player's progress; a stored number above it (or below 1) is damage.
    static constexpr int k_MaxLevel = 1000000;

    int CurrentLevel() const { return m_CurrentLevel; }
    // Reads the stored number (1 on a first run, 1..k_MaxLevel) into memory and returns it.
    int LoadLevel();
    void AddLevelAndSave();
    // The number in memory may go below 0; the stored one never does.
    void RemoveLevelAndSave();

private:
    const std::string m_LevelSavingPath = "LevelSaving";
    int m_CurrentLevel = 0;
};

}  // namespace SDK

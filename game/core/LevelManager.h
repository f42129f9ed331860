#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/Event.h"
#include "engine/content/TypeRegistry.h"
#include "game/core/Level.h"
#include "game/core/Singleton.h"

// Maps the level number to one of the level nodes authored under this node, activates it,
// deactivates it on reset, and cycles through a tail of the list past the last level.
class LevelManager : public SDK::Patterns::Singleton<LevelManager> {
    TT_TYPE(LevelManager)
public:
    // Raised right after a level has been activated.
    static inline engine::Event<Level*> onLevelAdded;

    void Serialize(engine::Archive& a) override;
    // Gathers every Level under this node, inactive ones included, in hierarchy order.
    void setRefs() override;

    void OnEnable() override;

    const std::vector<engine::Handle<Level>>& Levels() const { return m_Levels; }
    Level* CurrentLevel() const { return m_CurrentLevel.Get(); }

protected:
    void OnAwakeEvent() override;
    void OnDisable() override;

private:
    void resetLevel();
    void onLevelLoaded(int level);
    Level* getLevelData(int level) const;

    int m_LoopedLevelStartIndex = 10;
    std::vector<engine::Handle<Level>> m_Levels;
    engine::Handle<Level> m_CurrentLevel;
    std::vector<engine::Handle<Level>> m_LoopedLevels;
};

#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/content/TypeRegistry.h"
#include "game/core/LevelSaver.h"
#include "game/core/Singleton.h"

namespace SDK {

// The spine of the game: the level loop (reset, load, start, complete, fail, continue, next)
// and the player's level number, announced through class-wide events.
class GameManager : public Patterns::Singleton<GameManager> {
    TT_TYPE(GameManager)
public:
    static inline engine::Event<int> onLevelLoaded;
    static inline engine::Event<> onLevelStarted;
    static inline engine::Event<> onLevelCompleted;
    static inline engine::Event<> onLevelFailed;
    static inline engine::Event<> onLevelContinued;
    static inline engine::Event<> onGameReset;
    // A level's result is known and its win or failure follows after a short show: no pausing from here.
    static inline engine::Event<> onLevelDecided;

    // When true, the next opening of the start screen starts the level by itself.
    bool SkipStartMenu = false;

    void StartGame();
    void LoadLevel();
    void NextLevel();
    void PreviousLevel();
    void StartLevel();
    void LevelCompleted();
    // `reason` is the failure popup's line saying why ("Time's up!"); empty shows none.
    void LevelFailed(std::string reason = {});
    const std::string& FailReason() const { return m_FailReason; }
    // Called by a level the moment its result is known, before the delayed completion or failure.
    void LevelDecided();
    virtual void LevelContinued();
    // 0 between the manager's creation and the first load.
    int CurrentLevel();
    // Counts game resets: a decision taken before a reset belongs to a level that is gone.
    int ResetCount() const { return m_ResetCount; }

protected:
    void OnAwakeEvent() override;

private:
    engine::Routine startupRoutine();
    engine::Routine loadRoutine();
    // Reads the number and announces it, but only when someone listens.
    void announceLevel();

    std::unique_ptr<LevelSaver> m_LevelSaver;
    std::string m_FailReason;
    int m_ResetCount = 0;
};

}  // namespace SDK

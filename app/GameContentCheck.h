#pragma once
#include <string>

#include "engine/content/ContentReport.h"

namespace app {

// What --check-content adds to the engine's file-by-file checks: what the game's own lookups
// need from the main scene (a level manager with at least one level, a main camera), then a
// play-through of every level by the built-in player in a child run of the game, so that every
// prefab instantiated only during play is built, and every child, entity or receiver the game
// looks up by name or type is found. A copy of the content that passes plays to the end.
class GameContentCheck {
public:
    // Adds problems to `report`; `program` is the game binary for the play-through (skipped with
    // one info line when empty, as in runs inside the test binary).
    static void Run(const std::string& program, const std::string& contentRoot, engine::ContentReport& report);

    // Builds the main scene detached and checks it; returns how many levels it has.
    static int CheckMainScene(engine::ContentReport& report);
    // Plays `levels` levels in a child process; every error line of that run is a problem.
    static void PlayThrough(const std::string& program, const std::string& contentRoot, int levels, engine::ContentReport& report);
};

}  // namespace app

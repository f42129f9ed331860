#pragma once
#include <memory>

class Level;

namespace app {

class AutoplayFinger;

// How the built-in player plays one kind of level. Each kind is one class that reads the live
// level (what lies where, which receiver takes what) and plays it with the finger only.
class LevelPlayer {
public:
    virtual ~LevelPlayer() = default;

    // The kind's name in the player's report ("item-box").
    virtual const char* KindName() const = 0;
    // Called once per frame while the level is in play and the finger is free: looks at the
    // level and queues at most one gesture. Waiting (doing nothing this frame) is fine.
    virtual void Play(Level& level, AutoplayFinger& finger) = 0;
    // A careless person's move, called like Play: drops an entity on a receiver that does not
    // take it. False when the level offers no such move now (nothing is queued then).
    virtual bool PlayWrong(Level& level, AutoplayFinger& finger) { return false; }

    // The player for what `level` contains, or null when no kind knows it.
    static std::unique_ptr<LevelPlayer> ForLevel(Level& level);
};

}  // namespace app

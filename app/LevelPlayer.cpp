#include "app/LevelPlayer.h"

namespace app {

std::unique_ptr<LevelPlayer> LevelPlayer::ForLevel(Level& level) {
    // Each kind recognises its own levels; the first that does plays it.
    (void)level;
    return nullptr;
}

}  // namespace app

#include "app/LevelPlayer.h"

#include "app/ItemBoxPlayer.h"
#include "game/levels/item_box/ItemBoxMatchingLevel.h"

namespace app {

std::unique_ptr<LevelPlayer> LevelPlayer::ForLevel(Level& level) {
    // Each kind recognises its own levels; a new kind adds its line here.
    if (ItemBoxPlayer::Recognises(level))
        return std::make_unique<ItemBoxPlayer>(static_cast<GameplayLogic::Matching::ItemBoxMatching::ItemBoxMatchingLevel&>(level));
    return nullptr;
}

}  // namespace app

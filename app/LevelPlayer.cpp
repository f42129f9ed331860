/*
 * Chooses the player for a level by asking each kind in turn, where the first match wins.
 */
#include "app/LevelPlayer.h"

#include "app/CarTruckLevelPlayer.h"
#include "app/CharacterCarLevelPlayer.h"
#include "app/ClothPlayer.h"
#include "app/ItemBoxPlayer.h"
#include "game/levels/cloth/ClothMatchingLevel.h"
#include "game/levels/item_box/ItemBoxMatchingLevel.h"

namespace app {

std::unique_ptr<LevelPlayer> LevelPlayer::ForLevel(Level& level) {
    // Each kind recognises its own levels; a new kind adds its line here.
    if (ItemBoxPlayer::Recognises(level))
        return std::make_unique<ItemBoxPlayer>(static_cast<GameplayLogic::Matching::ItemBoxMatching::ItemBoxMatchingLevel&>(level));
    // The static_cast here and in the case above is unchecked, so Recognises must accept only
    // levels of that class.
    if (ClothPlayer::Recognises(level))
        return std::make_unique<ClothPlayer>(static_cast<GameplayLogic::Matching::ClothMatching::ClothMatchingLevel&>(level));
    // The handler found is both the answer and what the player is built on.
    if (auto* trucks = CarTruckLevelPlayer::TruckHandler(level)) return std::make_unique<CarTruckLevelPlayer>(*trucks);
    if (auto* cars = CharacterCarLevelPlayer::CarHandler(level)) return std::make_unique<CharacterCarLevelPlayer>(*cars);
    // Callers must expect null for an unknown kind.
    return nullptr;
}

}  // namespace app

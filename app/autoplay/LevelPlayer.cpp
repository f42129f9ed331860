/*
 * Finds the player for a live level by asking the kinds one after another and building a player
 * for the first that answers.
 */
#include "app/autoplay/LevelPlayer.h"

#include "app/autoplay/CarTruckLevelPlayer.h"
#include "app/autoplay/CharacterCarLevelPlayer.h"
#include "app/autoplay/ClothLevelPlayer.h"
#include "app/autoplay/ItemBoxLevelPlayer.h"
#include "game/levels/cloth/ClothMatchingLevel.h"
#include "game/levels/item_box/ItemBoxMatchingLevel.h"

namespace app {

std::unique_ptr<LevelPlayer> LevelPlayer::ForLevel(Level& level) {
    // Each kind recognises its own levels; a new kind adds its line here.
    if (ItemBoxLevelPlayer::Recognises(level))
        return std::make_unique<ItemBoxLevelPlayer>(static_cast<GameplayLogic::Matching::ItemBoxMatching::ItemBoxMatchingLevel&>(level));
    if (ClothLevelPlayer::Recognises(level))
        return std::make_unique<ClothLevelPlayer>(static_cast<GameplayLogic::Matching::ClothMatching::ClothMatchingLevel&>(level));
    // The lookup is itself the test: a non-null handler marks the kind, and the player is built on
    // it. Trucks are asked first, so a level with both handlers gets the truck player.
    if (auto* trucks = CarTruckLevelPlayer::TruckHandler(level)) return std::make_unique<CarTruckLevelPlayer>(*trucks);
    if (auto* cars = CharacterCarLevelPlayer::CarHandler(level)) return std::make_unique<CharacterCarLevelPlayer>(*cars);
    return nullptr;
}

}  // namespace app

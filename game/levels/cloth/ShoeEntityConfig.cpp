/*
 * Registers the shoe clothing config as an asset type.
 */
#include "game/levels/cloth/ShoeEntityConfig.h"

TT_REGISTER_ASSET(GameplayLogic::Matching::ClothMatching::ShoeEntityConfig)

/*
 * Registers the character spawn config as an asset type.
 */
#include "game/matching/CharacterSpawnConfig.h"

TT_REGISTER_ASSET(GameplayLogic::Matching::CharacterSpawnConfig)

/*
 * Registers the entity pool as a component; PoolManagerBase supplies its behaviour.
 */
#include "game/matching/MatchingEntityPool.h"

TT_REGISTER_COMPONENT(GameplayLogic::Matching::MatchingEntityPool)

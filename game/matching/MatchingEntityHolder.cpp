/*
 * Registers MatchingEntityHolder as a component; its behaviour is inherited from HolderBase.
 */
#include "game/matching/MatchingEntityHolder.h"

TT_REGISTER_COMPONENT(GameplayLogic::Matching::MatchingEntityHolder)

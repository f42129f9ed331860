/*
 * Registers the pooled holder as a component; its behaviour comes from HolderBase.
 */
#include "game/matching/ReceiverHolder.h"

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ReceiverHolder)

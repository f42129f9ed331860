/*
 * Registers the pool as a component; its pooling comes from PoolManagerBase.
 */
#include "game/matching/ReceiverPool.h"

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ReceiverPool)

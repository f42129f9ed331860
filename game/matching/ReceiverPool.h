#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/matching/ReceiverHolder.h"
#include "game/matching/PoolManagerBase.h"

namespace GameplayLogic::Matching {

// The scene-wide pool of holders of receivers.
class ReceiverPool : public PoolManagerBase<ReceiverPool, ReceiverHolder> {
    TT_TYPE(ReceiverPool)
};

}  // namespace GameplayLogic::Matching

#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/matching/MatchingReceiverBase.h"
#include "game/matching/HolderBase.h"

namespace GameplayLogic::Matching {

// A pooled holder carrying one of each receiver kind (boxes, cars by type, trucks by type).
class ReceiverHolder : public HolderBase<MatchingReceiverBase> {
    TT_TYPE(ReceiverHolder)
};

}  // namespace GameplayLogic::Matching

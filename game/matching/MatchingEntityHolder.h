#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/matching/MatchingEntityBase.h"
#include "game/matching/HolderBase.h"

namespace GameplayLogic::Matching {

// A pooled holder carrying one of each draggable entity kind (items, characters, moving cars).
class MatchingEntityHolder : public HolderBase<MatchingEntityBase> {
    TT_TYPE(MatchingEntityHolder)
};

}  // namespace GameplayLogic::Matching

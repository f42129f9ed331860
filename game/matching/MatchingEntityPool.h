#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/matching/MatchingEntityHolder.h"
#include "game/matching/PoolManagerBase.h"

namespace GameplayLogic::Matching {

// The scene-wide pool of holders of draggable entities.
class MatchingEntityPool : public PoolManagerBase<MatchingEntityPool, MatchingEntityHolder> {
    TT_TYPE(MatchingEntityPool)
};

}  // namespace GameplayLogic::Matching

#pragma once
#include "engine/content/Archive.h"
#include "game/matching/DataRange.h"

namespace GameplayLogic::Matching::ClothMatching {

// One celebration animation and the inclusive range of its variant numbers.
class AnimationData {
public:
    bool HasRange = false;
    Matching::DataRange<int> DataRange;

    void Serialize(engine::Archive& a) {
        a("HasRange", HasRange);
        a("DataRange", DataRange);
    }
};

}  // namespace GameplayLogic::Matching::ClothMatching

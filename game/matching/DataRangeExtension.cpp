/*
 * Draws random numbers from closed float and int ranges.
 */
#include "game/matching/DataRangeExtension.h"

#include "engine/core/Random.h"
#include "game/matching/DataRange.h"

namespace GameplayLogic::Matching {

float DataRangeExtension::GetRandom(const DataRange<float>& range) { return engine::Random::Range(range.Min, range.Max); }

// A range of 2 to 4 calls Range(2, 5); Max must stay below the largest int.
int DataRangeExtension::GetRandom(const DataRange<int>& range) { return engine::Random::Range(range.Min, range.Max + 1); }

}  // namespace GameplayLogic::Matching

#pragma once

namespace GameplayLogic::Matching {

template <class T>
class DataRange;

// Random draws from closed ranges, both ends included.
class DataRangeExtension {
public:
    static float GetRandom(const DataRange<float>& range);
    // Drawn from Min to Max + 1 exclusive, so Max comes up too.
    static int GetRandom(const DataRange<int>& range);
};

}  // namespace GameplayLogic::Matching

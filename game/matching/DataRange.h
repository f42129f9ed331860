#pragma once
#include "engine/content/Archive.h"

namespace GameplayLogic::Matching {

// A closed range of a value type (int or float); draws include both ends.
template <class T>
class DataRange {
public:
    T Min{};
    T Max{};

    DataRange() = default;
    DataRange(T min, T max) : Min(min), Max(max) {}

    // A uniform draw in [Min, Max] (DataRangeExtension).
    T GetRandom() const;

    void Serialize(engine::Archive& a) {
        a("Min", Min);
        a("Max", Max);
    }
};

}  // namespace GameplayLogic::Matching

#include "game/matching/DataRangeExtension.h"

template <class T>
T GameplayLogic::Matching::DataRange<T>::GetRandom() const {
    return DataRangeExtension::GetRandom(*this);
}

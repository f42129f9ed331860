#pragma once
#include <vector>

#include "engine/content/Archive.h"
#include "engine/core/Random.h"

namespace GameplayLogic::Matching::ClothMatching {

// A look list; every pick is independent, so several characters may share one item.
template <class T>
class RandomVisualData {
public:
    std::vector<T> m_Data;

    virtual ~RandomVisualData() = default;
    // A uniformly random item; a default value (none) when the list is empty.
    virtual T GetData() const {
        if (m_Data.empty()) return T{};
        return m_Data[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_Data.size())))];
    }

    void Serialize(engine::Archive& a) { a("m_Data", m_Data); }
};

}  // namespace GameplayLogic::Matching::ClothMatching

#pragma once
#include <vector>

#include "engine/content/Archive.h"
#include "game/matching/RandomItemProviderBase.h"

namespace GameplayLogic::Matching {

// The shuffle bag over a fixed authored set, refilled in authored order when it runs empty.
template <class T>
class RandomItemProvider : public RandomItemProviderBase<T> {
public:
    RandomItemProvider() = default;
    explicit RandomItemProvider(std::vector<T> items) : m_Items(std::move(items)) {}

    const std::vector<T>& Items() const { return m_Items; }

    void Serialize(engine::Archive& a) { a("m_Items", m_Items); }

protected:
    void addItemsIfEmpty() override {
        std::vector<T>& available = *this->m_AvailableItems;
        if (!available.empty()) return;
        available.insert(available.end(), m_Items.begin(), m_Items.end());
    }

    std::vector<T> m_Items;
};

}  // namespace GameplayLogic::Matching

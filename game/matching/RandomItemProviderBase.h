#pragma once
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace GameplayLogic::Matching {

// A shuffle bag: every item comes up once before any repeats; a cycle left unfinished goes on
// at the next draw (a configuration field lives for the whole run) unless it is cleared.
template <class T>
class RandomItemProviderBase {
public:
    virtual ~RandomItemProviderBase() = default;

    T GetRandom() {
        if (!m_AvailableItems) m_AvailableItems.emplace();
        addItemsIfEmpty();
        std::vector<T>& available = *m_AvailableItems;
        if (available.empty()) {
            engine::Log::Error("The random item provider has no items to give!");
            return T{};
        }
        T item = available[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(available.size())))];
        available.erase(std::find(available.begin(), available.end(), item));
        return item;
    }

    // The next draw starts a full cycle.
    void Clear() {
        if (m_AvailableItems) m_AvailableItems->clear();
    }

    // Items not yet drawn in this cycle (none before the first draw).
    std::size_t AvailableCount() const { return m_AvailableItems ? m_AvailableItems->size() : 0; }

protected:
    // Refills the bag when it is empty.
    virtual void addItemsIfEmpty() = 0;

    std::optional<std::vector<T>> m_AvailableItems;
};

}  // namespace GameplayLogic::Matching

#pragma once
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace SDK::Extensions {

// Random picks and the two shuffles the game uses; draws come from the engine's random source.
class ListExtension {
public:
    // The list must not be empty.
    template <class T>
    static T& GetRandomItem(std::vector<T>& list) {
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    // Forward shuffle: item i swaps with a uniformly drawn index from i to the end.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) Swap(list, i, engine::Random::Range(i, count));
    }

    // Backward shuffle: draw k below n, shrink n, swap k and n.
    template <class T>
    static void ShuffleList(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = engine::Random::Range(0, n);
            --n;
            Swap(list, k, n);
        }
    }

    template <class T>
    static void Swap(std::vector<T>& list, int i, int j) {
        using std::swap;
        swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
};

}  // namespace SDK::Extensions

/*
 * Linear searches by identity: addresses are compared, not the contents of the objects. A null
 * array or a null item gives false, so asking for null never matches an empty slot.
 */
#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace SDK::Extensions {

// Membership test over arrays that may hold empty slots.
class ArrayExtension {
public:
    template <class T>
    static bool Contains(const std::vector<T*>* array, const T* item) {
        if (!array || !item) return false;
        for (const T* element : *array)
            if (element && element == item) return true;
        return false;
    }
    template <class T>
    static bool Contains(const std::vector<engine::Handle<T>>* array, const T* item) {
        if (!array || !item) return false;
        // A handle whose Get yields null is passed over.
        for (const auto& element : *array)
            if (element.Get() && element.Get() == item) return true;
        return false;
    }
};

}  // namespace SDK::Extensions

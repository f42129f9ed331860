#pragma once
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace SDK::Extensions {

// Deep child search by name: each level's own children before any grandchild, then the
// subtrees depth first in sibling order; inactive nodes count like active ones.
class FindingChildExtension {
public:
    static engine::Node* FindDeepChild(const engine::Node* parent, std::string_view name);

    // The deep search, then the node itself or its component of type T; one error line per miss.
    template <class T>
    static T* FindDeepChild(const engine::Node* parent, std::string_view name) {
        engine::Node* node = FindDeepChild(parent, name);
        if (node) {
            if constexpr (std::is_same_v<T, engine::Node>) return node;
            else if (T* t = node->GetComponent<T>()) return t;
        }
        logMiss(parent, name);
        return nullptr;
    }

private:
    static void logMiss(const engine::Node* parent, std::string_view name);
};

}  // namespace SDK::Extensions

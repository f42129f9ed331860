/*
 * Recursive name search; the parent's own name is not tested.
 */
#include "game/core/FindingChildExtension.h"

namespace SDK::Extensions {

engine::Node* FindingChildExtension::FindDeepChild(const engine::Node* parent, std::string_view name) {
    if (!parent) return nullptr;
    // A full pass over the direct children comes first: with children A and B, a B nested inside A
    // loses to the direct one.
    for (auto& child : parent->Children())
        if (child->Name() == name) return child.get();
    for (auto& child : parent->Children())
        if (engine::Node* found = FindDeepChild(child.get(), name)) return found;
    return nullptr;
}

// Also reached when the node exists but lacks the requested component.
void FindingChildExtension::logMiss(const engine::Node* parent, std::string_view name) {
    engine::Log::Error("FindDeepChild didn't find: '{0}' in Node '{1}'", name, parent ? parent->Name() : std::string("null"));
}

}  // namespace SDK::Extensions

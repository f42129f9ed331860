#pragma once
#include <vector>

#include "engine/core/Node.h"

namespace SDK::Ui {

// Finds components below a node that are switched on relative to it, whatever the activity of
// the node itself: references are gathered while the loaded tree is not yet active.
class UiChildSearch {
public:
    // Components of type T on `root` or below whose nodes, up to `root`, are all active themselves.
    template <class T>
    static std::vector<T*> ActiveComponentsInChildren(const engine::Node* root) {
        std::vector<T*> out;
        if (!root) return out;
        for (T* component : root->GetComponentsInChildren<T>(true))
            if (isActiveBelow(component->GetNode(), root)) out.push_back(component);
        return out;
    }

private:
    static bool isActiveBelow(const engine::Node* node, const engine::Node* root) {
        for (const engine::Node* n = node; n && n != root; n = n->Parent())
            if (!n->ActiveSelf()) return false;
        return true;
    }
};

}  // namespace SDK::Ui

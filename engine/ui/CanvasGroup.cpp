/*
 * Answers what alpha, interactability and ray-cast blocking apply at a node by walking from it
 * towards the root. The three queries share one walk and differ only in how they fold each group
 * into a neutral start value, which is also the answer when no group is found.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/content/Archive.h"
#include "engine/core/Node.h"

namespace engine::ui {

TT_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::Serialize(Archive& a) {
    a("m_Alpha", m_Alpha);
    a("m_Interactable", m_Interactable);
    a("m_BlocksRaycasts", m_BlocksRaycasts);
    a("m_IgnoreParentGroups", m_IgnoreParentGroups);
}

namespace {
// Walks the enabled groups from `node` upwards until one ignores its parents.
template <class F>
void forGroups(const Node* node, F&& f) {
    for (const Node* n = node; n; n = n->Parent()) {
        // The flag is tested only after the whole node is done, so groups sharing a node all
        // count. A disabled group neither contributes nor stops the walk.
        bool stop = false;
        for (auto* g : n->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            f(*g);
            stop = stop || g->IgnoreParentGroups();
        }
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const Node* node) {
    float a = 1.f;
    // Two nested groups at 0.5 give 0.25.
    forGroups(node, [&](const CanvasGroup& g) { a *= g.m_Alpha; });
    return a;
}

bool CanvasGroup::InteractableAt(const Node* node) {
    bool v = true;
    forGroups(node, [&](const CanvasGroup& g) { v = v && g.m_Interactable; });
    return v;
}

bool CanvasGroup::BlocksRaycastsAt(const Node* node) {
    bool v = true;
    forGroups(node, [&](const CanvasGroup& g) { v = v && g.m_BlocksRaycasts; });
    return v;
}

}  // namespace engine::ui

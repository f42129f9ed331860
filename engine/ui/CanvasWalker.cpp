/*
 * Visits a canvas and its active descendants, handing the visitor a ready-made state for each
 * node. The root's state starts from the canvas rectangle and scale, then each child derives its
 * own from a copy of its parent's: first placement, then groups, then mask. Nothing is written
 * back to the nodes here, so the state passed to the visitor describes this walk only.
 */
#include "engine/ui/CanvasWalker.h"

#include <glm/gtx/matrix_transform_2d.hpp>

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// The state is taken by value, so changes made for one node reach its children but not its
// siblings.
void walkNode(Node* node, UiNodeState state, const CanvasWalker::Visitor& visit) {
    if (!node->ActiveInHierarchy()) return;
    state.node = node;
    if (auto* rt = node->GetComponent<RectTransform>()) {
        glm::mat3 toParent;
        // Copied first because PlaceIn gets state.rect as its output while it still needs the
        // parent's rectangle.
        UiRect parentRect = state.rect;
        rt->PlaceIn(parentRect, state.rect, toParent);
        // The local matrix goes on the right, so a point is moved into the parent's space before
        // the parent's transform takes it to the screen.
        state.toScreen = state.toScreen * toParent;
    }
    for (auto* g : node->GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        // Resetting to neutral values discards what was inherited from above, the top-down match
        // of ending the upward walk in CanvasGroup.
        if (g->IgnoreParentGroups()) {
            state.alpha = 1.f;
            state.interactable = true;
            state.blocksRaycasts = true;
        }
        state.alpha *= g->Alpha();
        state.interactable = state.interactable && g->Interactable();
        state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
    }
    if (auto* mask = node->GetComponent<RectMask>(); mask && mask->Enabled()) {
        const glm::vec2 corners[4] = {state.rect.Min(), {state.rect.x + state.rect.width, state.rect.y}, state.rect.Max(),
                                      {state.rect.x, state.rect.y + state.rect.height}};
        // The clip is an axis-aligned box in screen pixels, so a rotated mask clips to the bounds
        // of its four corners. It is set before the visit and therefore applies to the masking
        // node too.
        glm::vec2 mn(1e30f), mx(-1e30f);
        for (auto& c : corners) {
            glm::vec2 p = state.ToScreen(c);
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
        UiRect r = UiRect::FromMinMax(mn, mx);
        // A nested mask can only narrow the area it inherited.
        if (state.clipped) r = UiRect::Intersect(r, {state.clipRect.x, state.clipRect.y, state.clipRect.z, state.clipRect.w});
        state.clipped = true;
        state.clipRect = {r.x, r.y, r.width, r.height};
    }
    visit(state);
    for (std::size_t i = 0; i < node->ChildCount(); ++i) walkNode(node->Child(i), state, visit);
}

}  // namespace

void CanvasWalker::Walk(const Canvas& canvas, const Visitor& visit) {
    Node* root = canvas.GetNode();
    if (!root || !root->ActiveInHierarchy()) return;
    UiNodeState state;
    state.node = root;
    state.canvasScale = canvas.ScaleFactor();
    state.rect = canvas.CanvasRect();
    state.toScreen = glm::scale(glm::mat3(1.f), glm::vec2(state.canvasScale));
    // The canvas's own groups apply to everything below it.
    for (auto* g : root->GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        state.alpha *= g->Alpha();
        state.interactable = state.interactable && g->Interactable();
        state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
    }
    visit(state);
    for (std::size_t i = 0; i < root->ChildCount(); ++i) walkNode(root->Child(i), state, visit);
}

}  // namespace engine::ui

#pragma once
#include <glm/glm.hpp>

#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/platform/Input.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class Node;
}

namespace engine::ui {

class Graphic;

// Routes this frame's pointer events to UI handlers. A press goes to the top-most ray-cast
// target under the pointer (the handler found on it or its parents); the release goes to the
// element that took the press wherever the pointer is; a click needs the release over the same
// click handler; drags past the threshold go to the drag handler found from the pressed target.
class UiEventSystem : public System {
public:
    const char* SystemName() const override { return "UiEventSystem"; }
    void DispatchInput() override;
    void OnSceneCleared() override { m_pointers.clear(); }

    // Handles one pointer report at once (DispatchInput feeds the platform's frame events here).
    void Process(const PointerEvent& e);

    // Every ray-cast target under a screen point, top-most first.
    static std::vector<Graphic*> RaycastAll(glm::vec2 screen);
    static Graphic* RaycastTop(glm::vec2 screen);
    static bool IsPointerOverUi(glm::vec2 screen) { return RaycastTop(screen) != nullptr; }
    // Whether a pointer currently holds a press that some UI element took.
    bool IsPointerPressingUi(int pointerId) const;

    // Movement in pixels before a press turns into a drag.
    float DragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float px) { m_dragThreshold = px; }

private:
    struct PointerState {
        Handle<Node> press, click, drag;
        glm::vec2 pressPosition{0.f}, lastPosition{0.f};
        bool dragging = false;
        bool eligibleForClick = false;
    };
    void down(const PointerEvent& e);
    void move(const PointerEvent& e);
    void up(const PointerEvent& e, bool cancelled);
    PointerEventData dataFor(const PointerState& s, const PointerEvent& e, Node* hit) const;

    std::unordered_map<int, PointerState> m_pointers;
    float m_dragThreshold = 10.f;
};

}  // namespace engine::ui

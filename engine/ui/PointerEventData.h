#pragma once
#include <glm/glm.hpp>

namespace engine {
class Node;
}

namespace engine::ui {

// What a pointer handler is told: positions are screen pixels from the bottom-left corner.
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.f};       // now
    glm::vec2 pressPosition{0.f};  // where the press began
    glm::vec2 delta{0.f};          // movement since the previous report of this pointer
    Node* pressNode = nullptr;     // the node that took the press (null once it was given up)
    Node* hitNode = nullptr;       // the top-most ray-cast target under the pointer now
    bool dragging = false;
};

}  // namespace engine::ui

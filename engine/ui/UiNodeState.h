#pragma once
#include <glm/glm.hpp>

#include "engine/ui/UiRect.h"

namespace engine {
class Node;
}

namespace engine::ui {

// What the canvas walk knows about one UI node: its laid-out rectangle, where it lands on
// screen, and what the canvas groups and masks above it say.
struct UiNodeState {
    Node* node = nullptr;
    UiRect rect;                   // local units, pivot at the origin
    glm::mat3 toScreen{1.f};       // local units to screen pixels
    float alpha = 1.f;             // product of the canvas groups' alphas
    bool blocksRaycasts = true;
    bool interactable = true;
    bool clipped = false;          // a mask above limits drawing and hits to clipRect
    glm::vec4 clipRect{0.f};       // x, y, width, height in screen pixels
    float canvasScale = 1.f;       // screen pixels per canvas unit

    glm::vec2 ToScreen(glm::vec2 local) const { return glm::vec2(toScreen * glm::vec3(local, 1.f)); }
    bool InsideClip(glm::vec2 screen) const {
        return !clipped || (screen.x >= clipRect.x && screen.y >= clipRect.y && screen.x <= clipRect.x + clipRect.z &&
                            screen.y <= clipRect.y + clipRect.w);
    }
};

}  // namespace engine::ui

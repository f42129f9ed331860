#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

// The part of the screen where the player can reach things: the camera's view less a margin at
// every edge. Entities are kept inside it and fingers beyond it act at its border.
class PlayView {
public:
    // The margin at each edge, as a share of the screen's shorter side.
    static constexpr float k_EdgeMargin = 0.05f;

    // A screen point moved inside the inset view of `camera`.
    static glm::vec2 Clamp(const engine::Camera& camera, glm::vec2 screen);
    // The world point shows inside the inset view (in front of the camera).
    static bool Contains(const engine::Camera& camera, const glm::vec3& world);
};

/*
 * Measures points against the camera's view less an equal pixel margin on all sides.
 */
#include "game/core/PlayView.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/render/Camera.h"

namespace {
float margin(const engine::Camera& camera) {
    // A view of 1000 by 2000 pixels gets 50 at each edge.
    const glm::vec2 size(camera.PixelSize());
    return std::min(size.x, size.y) * PlayView::k_EdgeMargin;
}
}  // namespace

glm::vec2 PlayView::Clamp(const engine::Camera& camera, glm::vec2 screen) {
    const glm::vec2 size(camera.PixelSize());
    const float m = margin(camera);
    if (size.x <= 2.f * m || size.y <= 2.f * m) return screen;
    return glm::clamp(screen, glm::vec2(m), size - glm::vec2(m));
}

bool PlayView::Contains(const engine::Camera& camera, const glm::vec3& world) {
    const glm::vec3 screen = camera.WorldToScreenPoint(world);
    // A point behind the camera can still project to coordinates within the view, so depth is
    // tested first.
    if (screen.z <= 0.f) return false;
    const glm::vec2 size(camera.PixelSize());
    const float m = margin(camera);
    return screen.x >= m && screen.y >= m && screen.x <= size.x - m && screen.y <= size.y - m;
}

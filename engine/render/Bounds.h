#pragma once
#include <glm/glm.hpp>

namespace engine {

// Axis-aligned box; an empty one has min > max until a point is added.
struct Bounds {
    glm::vec3 min{1e30f};
    glm::vec3 max{-1e30f};

    bool Empty() const { return min.x > max.x; }
    glm::vec3 Center() const { return Empty() ? glm::vec3(0.f) : (min + max) * 0.5f; }
    glm::vec3 Size() const { return Empty() ? glm::vec3(0.f) : max - min; }
    void Encapsulate(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

}  // namespace engine

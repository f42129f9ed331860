#pragma once
#include <glm/glm.hpp>

#include "engine/content/Archive.h"

namespace engine {
class Node;
}

// The camera pose a level asks for: a world position and Euler angles in degrees.
class CameraData {
public:
    glm::vec3 Position{0.f};
    glm::vec3 Rotation{0.f};

    void Serialize(engine::Archive& a) {
        a("Position", Position);
        a("Rotation", Rotation);
    }

private:
    friend class Level;
    // Authoring aid: captures a camera node's world pose, angles each brought into [0, 360).
    void set(const engine::Node& camera);
};

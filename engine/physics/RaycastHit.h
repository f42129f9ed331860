#pragma once
#include <glm/glm.hpp>

namespace engine {

class Collider;
class Node;
class Rigidbody;

// What a ray cast reports about one collider it crossed.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    float distance = 0.f;

    Node* GetNode() const;
    Rigidbody* GetRigidbody() const;
};

}  // namespace engine

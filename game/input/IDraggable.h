#pragma once
#include <glm/vec3.hpp>

namespace SDK::InputLogic::DragAndInteract {

// Something the drag controller can pick up and carry; mixed into a behaviour, found with
// GetComponent<IDraggable>() on the collider's own node.
class IDraggable {
public:
    virtual ~IDraggable() = default;
    // The entity has been picked up.
    virtual void Grab() = 0;
    // World point under the finger; called once per frame while carried.
    virtual void SetPosition(const glm::vec3& position) = 0;
    // Let go: true when a receiver took it, false when dropped where nothing takes it.
    virtual void Release(bool isTarget) = 0;
};

}  // namespace SDK::InputLogic::DragAndInteract

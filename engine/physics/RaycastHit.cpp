/*
 * Looks up a hit's node and body through its collider; without a collider both are null.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Node* RaycastHit::GetNode() const { return collider ? collider->GetNode() : nullptr; }
Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }

}  // namespace engine

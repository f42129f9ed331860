/*
 * Runs one carry from press to release. A press casts a ray on the interactable layer, taps what
 * it hits and may store it as the current target. Update moves that target to the surface under
 * the finger, and the release gives it to a receiver or lets it go. The target handle is the state
 * that links these steps: while it is set new presses are ignored, and it is cleared before the
 * entity is handed over or released.
 */
#include "game/input/PlayerInputHandlerBase.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "game/core/CameraManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayView.h"
#include "game/input/IDraggableReceiver.h"
#include "game/input/IInteractable.h"
#include "game/input/InputManager.h"

namespace SDK::InputLogic::DragAndInteract {

namespace {
// Only components on the collider's own node count, never its parents or children.
template <class T>
T* onColliderNode(const engine::RaycastHit& hit) {
    engine::Node* node = hit.GetNode();
    return node ? node->GetComponent<T>() : nullptr;
}
}  // namespace

void PlayerInputHandlerBase::OnEnable() {
    InputManager::OnInputDown.Add(this, &PlayerInputHandlerBase::onInputDown);
    InputManager::OnInputUp.Add(this, &PlayerInputHandlerBase::onInputUp);
    GameManager::onGameReset.Add(this, &PlayerInputHandlerBase::onGameReset);
}

void PlayerInputHandlerBase::OnDisable() { unsubscribe(); }

void PlayerInputHandlerBase::unsubscribe() {
    InputManager::OnInputDown.Remove(this, &PlayerInputHandlerBase::onInputDown);
    InputManager::OnInputUp.Remove(this, &PlayerInputHandlerBase::onInputUp);
    GameManager::onGameReset.Remove(this, &PlayerInputHandlerBase::onGameReset);
}

void PlayerInputHandlerBase::onGameReset() {
    // The flag is raised only while something is carried, since only a release clears it; raised
    // with no finger down, it would swallow the next press.
    if (!m_CurrentTarget) return;
    m_IgnoreUntilUp = true;
    removeTarget();
}

glm::vec2 PlayerInputHandlerBase::clampToView(glm::vec2 position) const {
    CameraManager* cameras = CameraManager::Instance();
    engine::Camera* camera = cameras ? cameras->MainCamera() : nullptr;
    // Without a camera there is no view to clamp to, so the point passes through and screenRay
    // reports the failure.
    return camera ? PlayView::Clamp(*camera, position) : position;
}

bool PlayerInputHandlerBase::screenRay(glm::vec2 position, engine::Ray& ray) const {
    CameraManager* cameras = CameraManager::Instance();
    engine::Camera* camera = cameras ? cameras->MainCamera() : nullptr;
    if (!camera) {
        engine::Log::Warning("PlayerInputHandler: there is no main camera to cast rays from");
        return false;
    }
    ray = camera->ScreenPointToRay(position);
    return true;
}

void PlayerInputHandlerBase::onInputDown(glm::vec2 position) {
    // A second finger while carrying is ignored, so the carried entity is never left orphaned.
    if (m_CurrentTarget || m_IgnoreUntilUp) return;
    engine::Ray ray;
    if (!screenRay(position, ray)) return;
    const InputData& data = m_Data();
    engine::RaycastHit hit;
    // Only the hit returned by this ray is used; a press that meets nothing on the layer does
    // nothing.
    if (!engine::Physics::Raycast(ray, hit, data.CheckingDistance, data.Interactable.LayerMask)) return;
    // One press can do both: the tap comes first, then the same node is searched for a draggable.
    tryToInteract(hit);
    tryToGrab(hit);
}

void PlayerInputHandlerBase::tryToInteract(const engine::RaycastHit& hit) {
    if (IInteractable* interactable = onColliderNode<IInteractable>(hit)) interactable->Interact();
}

void PlayerInputHandlerBase::tryToGrab(const engine::RaycastHit& hit) {
    if (IDraggable* draggable = onColliderNode<IDraggable>(hit)) grab(draggable, hit.point);
}

void PlayerInputHandlerBase::grab(IDraggable* draggable, const glm::vec3&) {
    // Stored before Grab runs, so CurrentTarget already names the entity if Grab's code asks for
    // it.
    m_CurrentTarget.Reset(draggable);
    draggable->Grab();
}

void PlayerInputHandlerBase::Update() {
    if (!m_CurrentTarget) return;
    setPosition();
}

// The mask is inverted to mean every layer but the overlay: with the overlay on layer 8, 0x100
// becomes 0xFFFFFEFF. Without that, the ray could hit the carried entity itself and pull it
// towards the camera. A miss leaves the last hit point in use.
void PlayerInputHandlerBase::setPosition() {
    engine::Ray ray;
    if (!screenRay(clampToView(glm::vec2(engine::Input::MousePosition())), ray)) return;
    const InputData& data = m_Data();
    engine::RaycastHit hit;
    // The carried entity sits on the overlay layer, so the ray reaches the surface beneath it.
    if (engine::Physics::Raycast(ray, hit, data.CheckingDistance, ~data.Overlay.LayerMask)) m_TargetPosition = hit.point;
    if (IDraggable* target = m_CurrentTarget.Get()) target->SetPosition(m_TargetPosition);
}

void PlayerInputHandlerBase::onInputUp(glm::vec2 position) {
    // Cleared before the target check, because after a reset there is no target; returning first
    // would leave the flag set and block every later press.
    m_IgnoreUntilUp = false;
    if (!m_CurrentTarget) return;
    engine::Ray ray;
    // With no camera a receiver cannot be looked for, so the entity is let go rather than left
    // carried with no finger down.
    if (!screenRay(clampToView(position), ray)) {
        removeTarget();
        return;
    }
    const InputData& data = m_Data();
    // In the order the physics query lists them: the first receiver found takes it.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(ray, data.CheckingDistance)) {
        IDraggableReceiver* receiver = onColliderNode<IDraggableReceiver>(hit);
        if (!receiver) continue;
        // The pointer is copied out before the handle is cleared. During Receive nothing counts as
        // carried, so a game reset raised from there does not release the entity a second time.
        IDraggable* target = m_CurrentTarget.Get();
        // From here on the receiver alone decides what happens to it.
        m_CurrentTarget.Reset();
        receiver->Receive(target);
        return;
    }
    // Reached when no hit node carries a receiver, including when the ray hits nothing.
    removeTarget();
}

void PlayerInputHandlerBase::removeTarget() {
    IDraggable* target = m_CurrentTarget.Get();
    // Cleared before Release for the same reason as in onInputUp: code that Release calls already
    // sees empty hands.
    m_CurrentTarget.Reset();
    if (target) target->Release(false);
}

}  // namespace SDK::InputLogic::DragAndInteract

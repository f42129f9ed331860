#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Ray.h"
#include "game/input/IDraggable.h"
#include "game/input/InputData.h"

namespace SDK::InputLogic::DragAndInteract {

// The drag controller: a press on an interactable-layer collider taps and picks up what it
// carries, the carried entity follows the surface under the finger once per frame, and the
// release hands it to the first receiver under the finger or lets it go.
class PlayerInputHandlerBase : public engine::Behaviour {
public:
    // The entity being carried, or null.
    IDraggable* CurrentTarget() const { return m_CurrentTarget.Get(); }
    // The last point the follow ray hit.
    glm::vec3 TargetPosition() const { return m_TargetPosition; }
    // A reset took the carried entity away: the finger that held it does nothing until it lifts.
    bool IsIgnoringUntilUp() const { return m_IgnoreUntilUp; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // The ray-cast settings to use.
    virtual const InputData& m_Data() const = 0;
    // Starts carrying `draggable`, hit by the press ray at `hitPoint`.
    virtual void grab(IDraggable* draggable, const glm::vec3& hitPoint);

    void unsubscribe();

    glm::vec3 m_TargetPosition{0.f};
    engine::Handle<IDraggable> m_CurrentTarget;

private:
    void onInputDown(glm::vec2 position);
    void onInputUp(glm::vec2 position);
    void tryToInteract(const engine::RaycastHit& hit);
    void tryToGrab(const engine::RaycastHit& hit);
    void setPosition();
    void removeTarget();
    // A level reset sends whatever is carried home, off the overlay layer, before the level goes.
    void onGameReset();

    bool m_IgnoreUntilUp = false;
    // A finger at or beyond the screen's edge carries and drops at the border of the play view.
    glm::vec2 clampToView(glm::vec2 position) const;
    // A ray from the main camera through a screen point; false without a camera.
    bool screenRay(glm::vec2 position, engine::Ray& ray) const;
};

}  // namespace SDK::InputLogic::DragAndInteract

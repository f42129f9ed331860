#pragma once
#include <glm/vec3.hpp>

#include "engine/content/Asset.h"
#include "game/input/IDraggable.h"
#include "game/input/InputData.h"
#include "game/matching/Entity.h"

namespace GameplayLogic::Matching {

// A draggable entity: interactable while in play, on the overlay layer while carried, handed to a
// spot or sent home by its kind.
class MatchingEntityBase : public Entity, public SDK::InputLogic::DragAndInteract::IDraggable {
public:
    // The drag settings of the configuration asset, cached on first use.
    const SDK::InputLogic::DragAndInteract::InputData& InputData();

    void OnEnable() override;

    // Moves to the overlay layer; kinds extend it (stop moving, animate) and call this.
    void Grab() override;
    // true: a spot took it (placed feedback, stays off the interactable layer);
    // false: nothing took it (back where it came from, interactable again).
    void Release(bool isTarget) override = 0;
    void SetPosition(const glm::vec3& position) override;
    // A spot rejected it after the wait: back to its start, interactable again.
    virtual void ThrowBack() = 0;

    // The configuration asset whose identity is this entity's kind (none for a bare base).
    virtual const engine::Asset* ConfigAsset() const { return nullptr; }

protected:
    // Kinds with separate visual children put those on the same layer too.
    virtual void setLayer(int layer);

private:
    const SDK::InputLogic::DragAndInteract::InputData* m_InputData = nullptr;
};

}  // namespace GameplayLogic::Matching

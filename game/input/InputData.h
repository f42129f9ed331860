#pragma once
#include "engine/content/Archive.h"
#include "game/input/LayerData.h"

namespace SDK::InputLogic::DragAndInteract {

// The drag controller's ray-cast settings, shared with the entities that switch their layer
// when grabbed and let go. Read-only at run time.
class InputData {
public:
    // Longest ray of every controller cast, in world units.
    float CheckingDistance = 40.f;
    // Layer of what can be picked up or tapped; press rays see only this one.
    LayerData Interactable;
    // Layer a carried entity moves to; the follow ray ignores it.
    LayerData Overlay;

    void Serialize(engine::Archive& a) {
        a("CheckingDistance", CheckingDistance);
        a("Interactable", Interactable);
        a("Overlay", Overlay);
    }
};

}  // namespace SDK::InputLogic::DragAndInteract

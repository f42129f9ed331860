#pragma once

namespace SDK::InputLogic::DragAndInteract {

// Something that reacts to a tap: the controller calls Interact at the press, before any grab.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void Interact() = 0;
};

}  // namespace SDK::InputLogic::DragAndInteract

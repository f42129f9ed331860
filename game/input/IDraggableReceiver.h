#pragma once

namespace SDK::InputLogic::DragAndInteract {

class IDraggable;

// Something entities can be dropped on. After Receive the controller forgets the draggable:
// placing, releasing or sending it back is the receiver's business alone.
class IDraggableReceiver {
public:
    virtual ~IDraggableReceiver() = default;
    virtual void Receive(IDraggable* draggable) = 0;
};

}  // namespace SDK::InputLogic::DragAndInteract

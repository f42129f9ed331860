#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

// Mixed into a behaviour on a UI node; the UI event system calls it when the dragged pointer moved.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine::ui

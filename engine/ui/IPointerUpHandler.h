#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

// Mixed into a behaviour on a UI node; the UI event system calls it when the press this element took has ended, wherever the pointer is now.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace engine::ui

#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

// Mixed into a behaviour on a UI node; the UI event system calls it when a press began over this element (or a child without its own handler).
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace engine::ui

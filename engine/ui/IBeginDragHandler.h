#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

// Mixed into a behaviour on a UI node; the UI event system calls it when the pressed pointer moved past the drag threshold.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine::ui

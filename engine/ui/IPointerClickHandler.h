#pragma once
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

// Mixed into a behaviour on a UI node; the UI event system calls it when a press and its release both happened over this element.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine::ui

#pragma once
#include <glm/glm.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace SDK::InputLogic {

// The input surface: a behaviour on a full-screen transparent UI image beneath the popups. It
// republishes the presses it takes, and their releases wherever they happen, as screen positions.
class InputHandler : public engine::Behaviour, public engine::ui::IPointerDownHandler, public engine::ui::IPointerUpHandler {
    TT_TYPE(InputHandler)
public:
    static inline engine::Event<glm::vec2> onPointerDown;
    static inline engine::Event<glm::vec2> onPointerUp;

    void OnPointerDown(const engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(const engine::ui::PointerEventData& eventData) override;
};

}  // namespace SDK::InputLogic

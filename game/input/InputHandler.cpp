/*
 * Passes the screen position of each UI press and release on to static events, so listeners need
 * no instance.
 */
#include "game/input/InputHandler.h"

namespace SDK::InputLogic {

void InputHandler::OnPointerDown(const engine::ui::PointerEventData& eventData) { onPointerDown(eventData.position); }

void InputHandler::OnPointerUp(const engine::ui::PointerEventData& eventData) { onPointerUp(eventData.position); }

}  // namespace SDK::InputLogic

TT_REGISTER_COMPONENT(SDK::InputLogic::InputHandler)

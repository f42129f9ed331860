/*
 * Registers RectMask, a component that declares no fields of its own.
 */
#include "engine/ui/RectMask.h"

namespace engine::ui {

TT_REGISTER_COMPONENT(RectMask)

}  // namespace engine::ui

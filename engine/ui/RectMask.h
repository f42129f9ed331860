#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine::ui {

// Clips drawing and pointer hits of this node and everything below it to its screen rectangle
// (axis-aligned; scroll viewports use it).
class RectMask : public Component {
    TT_TYPE(RectMask)
};

}  // namespace engine::ui

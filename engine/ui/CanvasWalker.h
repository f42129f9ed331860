#pragma once
#include <functional>

#include "engine/ui/UiNodeState.h"

namespace engine::ui {

class Canvas;

// Walks a canvas's active subtree in draw order (parent before children, siblings in order),
// laying out every rectangle top-down and folding canvas groups and masks into the state.
class CanvasWalker {
public:
    using Visitor = std::function<void(const UiNodeState&)>;
    static void Walk(const Canvas& canvas, const Visitor& visit);
};

}  // namespace engine::ui

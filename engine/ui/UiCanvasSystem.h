#pragma once
#include "engine/core/System.h"
#include "engine/render/UiDrawList.h"

namespace engine::ui {

class Canvas;

// Turns the active canvases into the frame's UI draw list: canvases in sort order, each walked
// in hierarchy order so that later siblings draw on top. Within a canvas, pieces that do not
// overlap may be drawn out of hierarchy order so that pieces of one texture join into one draw
// call; whatever overlaps keeps its order, so the picture is the same.
class UiCanvasSystem : public System, public UiDrawSource {
public:
    UiCanvasSystem();
    ~UiCanvasSystem() override;
    const char* SystemName() const override { return "UiCanvasSystem"; }
    // Joins the runtime's render system as a UI source once one exists (whatever the order the
    // systems were added in). Both live as long as the runtime, so it never leaves again.
    void BeginFrame() override;
    void BuildUiDrawList(UiDrawList& list) override;
    // Appends one canvas's geometry.
    static void BuildCanvas(const Canvas& canvas, UiDrawList& list);

private:
    bool m_registered = false;
};

}  // namespace engine::ui

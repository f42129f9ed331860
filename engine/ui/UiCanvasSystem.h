#pragma once
#include "engine/core/System.h"
#include "engine/render/UiDrawList.h"

namespace engine::ui {

class Canvas;

// Turns the active canvases into the frame's UI draw list: canvases in sort order, each walked
// in hierarchy order so that later siblings draw on top.
class UiCanvasSystem : public System, public UiDrawSource {
public:
    UiCanvasSystem();
    ~UiCanvasSystem() override;
    const char* SystemName() const override { return "UiCanvasSystem"; }
    void BuildUiDrawList(UiDrawList& list) override;
    // Appends one canvas's geometry.
    static void BuildCanvas(const Canvas& canvas, UiDrawList& list);
};

}  // namespace engine::ui

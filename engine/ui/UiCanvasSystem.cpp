#include "engine/ui/UiCanvasSystem.h"

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

UiCanvasSystem::UiCanvasSystem() { BeginFrame(); }
UiCanvasSystem::~UiCanvasSystem() = default;

void UiCanvasSystem::BuildCanvas(const Canvas& canvas, UiDrawList& list) {
    CanvasWalker::Walk(canvas, [&](const UiNodeState& state) {
        if (state.alpha <= 0.f) return;
        for (auto* g : state.node->GetComponents<Graphic>())
            if (g->IsActiveAndEnabled()) g->Populate(list, state);
    });
}

void UiCanvasSystem::BeginFrame() {
    if (m_registered) return;
    if (auto* render = Runtime::GetSystem<RenderSystem>()) {
        render->AddUiSource(this);
        m_registered = true;
    }
}

void UiCanvasSystem::BuildUiDrawList(UiDrawList& list) {
    for (Canvas* canvas : Canvas::ActiveCanvases()) BuildCanvas(*canvas, list);
}

}  // namespace engine::ui

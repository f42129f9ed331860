#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/core/Singleton.h"

namespace SDK::Ui {

// The root canvas and its scaler, for readers that need the reference resolution and scale.
class MainCanvas : public Patterns::Singleton<MainCanvas> {
    TT_TYPE(MainCanvas)
public:
    void setRefs() override;
    engine::ui::Canvas* Canvas() const { return m_Canvas.Get(); }
    engine::ui::CanvasScaler* Scaler() const { return m_Scaler.Get(); }

private:
    engine::Handle<engine::ui::Canvas> m_Canvas;
    engine::Handle<engine::ui::CanvasScaler> m_Scaler;
};

}  // namespace SDK::Ui

#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/CanvasScaler.h"

namespace SDK::Ui::Utilities {

// Squarer screens (tablets) scale the canvas by height: sets the scaler's match factor once,
// when created, from the screen's reduced aspect ratio.
class TabletScaler : public engine::Behaviour {
    TT_TYPE(TabletScaler)
public:
    void setRefs() override;
    void Awake() override;

    // Greatest common divisor by Euclid's remainder loop (b = 0 gives a).
    static int GCD(int a, int b);

private:
    void checkResolution();

    engine::Handle<engine::ui::CanvasScaler> m_CanvasScaler;
};

}  // namespace SDK::Ui::Utilities

/*
 * Takes the canvas and its scaler from this component's own node, not from children.
 */
#include "game/ui/MainCanvas.h"

namespace SDK::Ui {

void MainCanvas::setRefs() {
    m_Canvas.Reset(GetNode()->GetComponent<engine::ui::Canvas>());
    m_Scaler.Reset(GetNode()->GetComponent<engine::ui::CanvasScaler>());
}

}  // namespace SDK::Ui

TT_REGISTER_COMPONENT(SDK::Ui::MainCanvas)

/*
 * Divides the platform's safe rectangle by the screen size and sets the results as the anchors of
 * the node's own rectangle.
 */
#include "game/ui/SafeArea.h"

#include "engine/platform/Platform.h"

namespace SDK::Ui::Utilities {

void SafeArea::SetRefs() { m_OwnRect.Reset(GetNode()->GetComponent<engine::ui::RectTransform>()); }

void SafeArea::Awake() {
    engine::ui::RectTransform* rect = m_OwnRect.Get();
    engine::Platform* platform = engine::Platform::Current();
    if (!rect || !platform) return;
    const engine::ScreenRect safe = platform->SafeArea();
    const glm::vec2 screen = platform->ScreenSize();
    if (screen.x <= 0.f || screen.y <= 0.f) return;
    // A safe height of 1800 starting at y = 60 on a 1920-high screen gives 0.03125 here and
    // 0.96875 below.
    rect->SetAnchorMin({safe.x / screen.x, safe.y / screen.y});
    rect->SetAnchorMax({(safe.x + safe.width) / screen.x, (safe.y + safe.height) / screen.y});
}

}  // namespace SDK::Ui::Utilities

TT_REGISTER_COMPONENT(SDK::Ui::Utilities::SafeArea)

#include "game/ui/ScrollRectHandler.h"

#include <algorithm>

namespace SDK::Ui::StartLogic {

void ScrollRectHandler::SetScrollPosition(int level) {
    engine::ui::ScrollRect* scroll = m_ScrollRect.Get();
    if (!scroll || m_LevelAmount <= 0) return;
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(getPosition(getRawLevelIndex(level)));
}

int ScrollRectHandler::getRawLevelIndex(int level) const {
    // Levels below 1 never reach the strip; the positive remainder keeps them in range anyway.
    const int n = m_LevelAmount;
    return (((level - 1) % n) + n) % n + 1;
}

float ScrollRectHandler::getPosition(int rawIndex) const {
    return std::clamp(static_cast<float>(rawIndex - 2) * k_StepPerSlot, 0.f, 1.f);
}

}  // namespace SDK::Ui::StartLogic

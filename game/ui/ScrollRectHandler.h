#pragma once
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace SDK::Ui::StartLogic {

// Scrolls the level strip so that the current level sits near the bottom of the view.
class ScrollRectHandler {
public:
    static constexpr float k_StepPerSlot = 0.15f;

    ScrollRectHandler(engine::ui::ScrollRect* scrollRect, int levelAmount) : m_ScrollRect(scrollRect), m_LevelAmount(levelAmount) {}

    void SetScrollPosition(int level);

private:
    // The level's place in its stage, 1 … the number of slots.
    int getRawLevelIndex(int level) const;
    float getPosition(int rawIndex) const;

    engine::Handle<engine::ui::ScrollRect> m_ScrollRect;
    int m_LevelAmount = 0;
};

}  // namespace SDK::Ui::StartLogic

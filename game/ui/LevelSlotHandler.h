#pragma once
#include <memory>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/LevelSlider.h"
#include "game/ui/LevelSlot.h"
#include "game/ui/ScrollRectHandler.h"
#include "game/ui/SlotVisualData.h"

namespace SDK::Ui::StartLogic {

// Builds the level strip each time the start screen opens: the stage's levels from the bottom
// slot up, ticks on finished ones, the bar grown to the current one and the stage label.
class LevelSlotHandler : public engine::Behaviour {
    TT_TYPE(LevelSlotHandler)
public:
    static constexpr const char* k_StageStringFormat = "STAGE {0}";

    void Serialize(engine::Archive& a) override;
    // The active slots among the children in hierarchy order, and the bar.
    void setRefs() override;
    void OnEnable() override;

    // Hands over the stage label and the scroll view, then activates the scroll view's node,
    // which builds the strip through this handler's enabled callback.
    void Init(engine::ui::Text* stageDisplay, engine::ui::ScrollRect* scrollRect);

    // The number of slots, which is also the number of levels in a stage.
    int LevelAmount() const { return static_cast<int>(m_Slots.size()); }
    // First level of the stage that holds `level`, and its stage number counted from 1.
    int StageStartLevel(int level) const;
    int StageOf(int level) const;

    const std::vector<engine::Handle<LevelSlot>>& Slots() const { return m_Slots; }
    LevelSlider* Slider() const { return m_Slider.Get(); }
    SlotVisualData& VisualData() { return m_VisualData; }

    float m_Offset = 0.1945f;
    float m_FillStep = 0.0895f;

private:
    void build();
    int setupSlot(LevelSlot& slot, int level, int currentLevel);

    SlotVisualData m_VisualData;
    std::vector<engine::Handle<LevelSlot>> m_Slots;
    engine::Handle<LevelSlider> m_Slider;
    std::unique_ptr<ScrollRectHandler> m_ScrollRectHandler;
    engine::Handle<engine::ui::Text> m_StageDisplay;
};

}  // namespace SDK::Ui::StartLogic

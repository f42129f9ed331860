#pragma once
#include <functional>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace SDK::Ui::StartLogic {

// The strip's progress bar: set at once, or grown after a short pause with an end action.
class LevelSlider : public engine::Behaviour {
    TT_TYPE(LevelSlider)
public:
    static constexpr float k_StartDelay = 0.25f;

    void Serialize(engine::Archive& a) override;
    // The slider on this node.
    void setRefs() override;
    void OnDisable() override;

    // Instant: the value now, no end action. Otherwise a tween over m_MovingTime after the pause.
    void SetValue(float value, bool isInstant, std::function<void()> onEnd = {});
    float CurrentValue() const;
    engine::ui::Slider* Slider() const { return m_Slider.Get(); }

    float m_MovingTime = 0.5f;

private:
    engine::Handle<engine::ui::Slider> m_Slider;
};

}  // namespace SDK::Ui::StartLogic

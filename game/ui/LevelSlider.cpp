/*
 * Writes a progress value to the slider on the same node, either directly or through a delayed
 * tween, and kills the slider's tweens when disabled.
 */
#include "game/ui/LevelSlider.h"

#include "engine/content/Archive.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/UiTweens.h"

namespace SDK::Ui::StartLogic {

void LevelSlider::Serialize(engine::Archive& a) { a("m_MovingTime", m_MovingTime); }

void LevelSlider::setRefs() { m_Slider.Reset(GetComponent<engine::ui::Slider>()); }

void LevelSlider::OnDisable() {
    if (engine::ui::Slider* slider = m_Slider.Get()) engine::Tweens::Kill(slider, false);
}

// Without a slider the call is dropped and onEnd never runs. With the default m_MovingTime the
// animated path ends 0.25 + 0.5 = 0.75 seconds after the call.
void LevelSlider::SetValue(float value, bool isInstant, std::function<void()> onEnd) {
    engine::ui::Slider* slider = m_Slider.Get();
    if (!slider) return;
    if (isInstant) {
        slider->SetValue(value);
        return;
    }
    auto tween = engine::ui::UiTweens::TweenValue(slider, value, m_MovingTime, false);
    tween.SetDelay(k_StartDelay);
    if (onEnd) tween.OnComplete(std::move(onEnd));
}

float LevelSlider::CurrentValue() const { return m_Slider ? m_Slider->Value() : 0.f; }

}  // namespace SDK::Ui::StartLogic

TT_REGISTER_COMPONENT(SDK::Ui::StartLogic::LevelSlider)

#pragma once
#include <glm/glm.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace SDK::InputLogic {

// The joystick picture on the main canvas: a ring under the joystick centre and a knob inside
// it at the current deflection, shown only while the finger is down and the joystick is on.
class JoystickUI : public engine::Behaviour {
    TT_TYPE(JoystickUI)
public:
    // Finds the ring "Outline" and the knob "Handle" among the descendants.
    void setRefs() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    engine::ui::Image* JoystickOutline() const { return m_JoystickOutline.Get(); }
    engine::ui::Image* JoystickHandle() const { return m_JoystickHandle.Get(); }

private:
    void onInputDown(glm::vec2 position);
    void onInputUp(glm::vec2 position);
    // Ring of the canvas scaler's reference size, knob a fraction of it.
    void setSizes();
    static bool isShown();
    static float matchFactor();

    engine::Handle<engine::ui::Image> m_JoystickOutline;
    engine::Handle<engine::ui::Image> m_JoystickHandle;
    float m_CurrentMatchWidthOrHeight = 0.f;
};

}  // namespace SDK::InputLogic

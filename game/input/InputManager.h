#pragma once
#include <glm/glm.hpp>

#include <memory>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/platform/Input.h"
#include "game/core/InputVariablesEditor.h"
#include "game/core/Singleton.h"
#include "game/input/ScreenData.h"

namespace SDK::InputLogic {

// Owns the input state: republishes presses and releases of the input surface, measures the
// drag since the press and since the last physics step in inches, the two-finger pinch, and the
// optional virtual joystick. Readers subscribe to the static events or poll the properties.
class InputManager : public Patterns::Singleton<InputManager> {
    TT_TYPE(InputManager)
public:
    InputManager();

    // Editor setting: log the screen measurements when the manager is created.
    bool LogScreenData = false;

    static inline engine::Event<glm::vec2> OnInputDown;
    static inline engine::Event<glm::vec2> OnInputUp;
    static inline engine::Event<glm::vec2> OnDragDelta;
    static inline engine::Event<glm::vec2> OnDrag;
    static inline engine::Event<float> OnTouchZoomDelta;
    static inline engine::Event<float> OnTouchZoom;

    const InputLogic::ScreenData* ScreenData() const { return m_ScreenData.get(); }
    bool IsInputDown() const { return m_IsInputDown; }
    glm::vec2 DeltaDrag() const { return m_DeltaDrag; }
    glm::vec2 Drag() const { return m_Drag; }
    float TouchZoomDelta() const { return m_TouchZoomDelta; }
    float TouchZoom() const { return m_TouchZoom; }
    glm::vec2 JoystickDirection() const { return m_JoystickDirection; }
    glm::vec2 JoystickPosition() const { return m_JoystickPosition; }
    glm::vec2 JoystickHandleLocalPosition() const { return m_JoystickHandleLocalPosition; }

    void Serialize(engine::Archive& a) override;
    void OnEnable() override;
    // Drag and joystick follow the physics rate.
    void FixedUpdate() override;
    // The pinch is measured once per frame.
    void Update() override;

protected:
    void OnAwakeEvent() override;
    void OnDisable() override;

private:
    void onPointerDown(glm::vec2 position);
    void onPointerUp(glm::vec2 position);
    void onLevelStarted();

    void resetValues();
    void resetTouchLists();
    void resetJoystick();
    void calculateDrag();
    void calculateJoystick();
    void calculateMultiTouch();

    // Settings of the Input section; the constructor defaults when the configuration is missing.
    static const InputVariablesEditor& settings();
    float finalDPI() const;
    glm::vec3 m_MousePosNormalized() const;
    glm::vec2 m_JoystickPositionNormalized() const;
    glm::vec2 m_JoystickPositionFromMousePosAndDirection() const;

    std::unique_ptr<InputLogic::ScreenData> m_ScreenData;
    bool m_IsInputDown = false;
    glm::vec3 m_InputDownPosNormalized{0.f};
    glm::vec3 m_LastInputPosNormalized{0.f};
    glm::vec2 m_DeltaDrag{0.f};
    glm::vec2 m_Drag{0.f};
    std::vector<engine::Touch> m_InitTouchListNormalized;
    std::vector<engine::Touch> m_LastTouchListNormalized;
    std::vector<engine::Touch> m_CurrTouchListNormalized;
    float m_TouchZoom = 0.f;
    float m_TouchZoomDelta = 0.f;
    glm::vec2 m_JoystickDirection{0.f};
    glm::vec2 m_JoystickPosition{0.f};
    glm::vec2 m_JoystickHandleLocalPosition{0.f};
};

}  // namespace SDK::InputLogic

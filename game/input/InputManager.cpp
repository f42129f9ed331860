/*
 * Turns presses, the mouse position and touches into drags, a joystick direction and a pinch.
 * Pixels are divided by the final DPI, so drags and pinches are in inches, while the joystick
 * centre stays in pixels. A press or release clears the drags and touch baselines and places the
 * joystick again. While the press flag is set, FixedUpdate measures the drag and joystick; Update
 * measures the pinch whether or not it is set. Events go out after the values they carry are
 * stored, so listeners may also poll the properties.
 */
#include "game/input/InputManager.h"

#include "engine/platform/Platform.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/input/InputHandler.h"

namespace SDK::InputLogic {

namespace {
// Touch records kept without reallocating: more fingers than any phone reports at once.
constexpr std::size_t k_TouchCapacity = 16;
// Squared lengths below this count as zero.
constexpr float k_ZeroSqrLength = 9.9999994e-11f;
// Lengths at or below this are never divided by.
constexpr float k_MinLength = 1e-5f;

// Works on the squared length to spare a square root; the limit matches a length of about 0.00001.
bool isZero(glm::vec2 v) { return glm::dot(v, v) < k_ZeroSqrLength; }

glm::vec2 normalized(glm::vec2 v) {
    float length = glm::length(v);
    return length > k_MinLength ? v / length : glm::vec2(0.f);
}
}  // namespace

InputManager::InputManager() {
    m_InitTouchListNormalized.reserve(k_TouchCapacity);
    m_LastTouchListNormalized.reserve(k_TouchCapacity);
    m_CurrTouchListNormalized.reserve(k_TouchCapacity);
}

void InputManager::Serialize(engine::Archive& a) {
    Singleton::Serialize(a);
    a("LogScreenData", LogScreenData);
}

// Looked up at every call, so a configuration that appears later takes over from the defaults. The
// defaults are static because a reference to them is returned.
const InputVariablesEditor& InputManager::settings() {
    static const InputVariablesEditor k_Defaults;
    const GameConfig* config = GameConfig::Instance();
    return config ? config->Input() : k_Defaults;
}

// Until OnAwakeEvent has created the screen data, the fallback density keeps the conversions from
// dividing by nothing.
float InputManager::finalDPI() const { return m_ScreenData ? m_ScreenData->FinalDPI : ScreenData::k_FallbackDPI; }

glm::vec3 InputManager::m_MousePosNormalized() const { return engine::Input::MousePosition() / finalDPI(); }

glm::vec2 InputManager::m_JoystickPositionNormalized() const { return m_JoystickPosition / finalDPI(); }

// Solves calculateJoystick's formula for the centre. With direction (1, 0), Radius 0.5 and 320
// DPI, the centre lies 160 pixels to the left of the mouse.
glm::vec2 InputManager::m_JoystickPositionFromMousePosAndDirection() const {
    glm::vec2 mouse(engine::Input::MousePosition());
    return mouse - m_JoystickDirection * settings().Joystick.Radius * finalDPI();
}

void InputManager::OnAwakeEvent() {
    Singleton::OnAwakeEvent();
    m_ScreenData = std::make_unique<InputLogic::ScreenData>();
    m_ScreenData->CalculateData(LogScreenData);
    resetTouchLists();
}

// The events are static and can outlive this object, so each Add here needs its Remove in
// OnDisable.
void InputManager::OnEnable() {
    InputHandler::onPointerDown.Add(this, &InputManager::onPointerDown);
    InputHandler::onPointerUp.Add(this, &InputManager::onPointerUp);
    GameManager::onLevelStarted.Add(this, &InputManager::onLevelStarted);
}

void InputManager::OnDisable() {
    Singleton::OnDisable();
    InputHandler::onPointerDown.Remove(this, &InputManager::onPointerDown);
    InputHandler::onPointerUp.Remove(this, &InputManager::onPointerUp);
    GameManager::onLevelStarted.Remove(this, &InputManager::onLevelStarted);
}

void InputManager::onPointerDown(glm::vec2 position) {
    resetValues();
    resetJoystick();
    m_IsInputDown = true;
    m_InputDownPosNormalized = m_MousePosNormalized();
    m_LastInputPosNormalized = m_InputDownPosNormalized;
    // Raised last, so a listener that polls already sees the press flag set and the drags at zero.
    OnInputDown(position);
}

void InputManager::onPointerUp(glm::vec2 position) {
    resetValues();
    resetJoystick();
    m_IsInputDown = false;
    OnInputUp(position);
}

void InputManager::onLevelStarted() {
    // Without this, a joystick that keeps its direction between presses would carry the last
    // level's heading into the new one.
    m_JoystickDirection = glm::vec2(0.f);
    m_JoystickPosition = glm::vec2(0.f);
    m_JoystickHandleLocalPosition = glm::vec2(0.f);
    resetValues();
}

void InputManager::resetValues() {
    m_DeltaDrag = glm::vec2(0.f);
    m_Drag = glm::vec2(0.f);
    // An empty start list differs in size from any list with a touch in it, so the next
    // calculateMultiTouch with a finger down takes a new baseline and zeroes the zoom.
    m_InitTouchListNormalized.clear();
    m_LastTouchListNormalized.clear();
}

void InputManager::resetTouchLists() {
    m_TouchZoom = 0.f;
    m_TouchZoomDelta = 0.f;
    // Assignment into reserved vectors copies without allocating.
    m_InitTouchListNormalized = m_CurrTouchListNormalized;
    m_LastTouchListNormalized = m_CurrTouchListNormalized;
}

void InputManager::FixedUpdate() {
    if (!m_IsInputDown) return;
    calculateDrag();
    if (settings().IsUseJoystick) calculateJoystick();
}

void InputManager::Update() {
    if (settings().CalculateMultiTouch) calculateMultiTouch();
}

// Example at 320 DPI and sensitivity 1: pressed at x 100, last step at 228, now at 260 gives a
// drag of 0.5 and a delta of 0.1. The total is sent again on every step while it is non-zero, the
// delta only when the finger moved.
void InputManager::calculateDrag() {
    const glm::vec2 sensitivity = settings().DragSensitivity;
    const glm::vec3 mouse = m_MousePosNormalized();
    m_Drag = glm::vec2(mouse - m_InputDownPosNormalized) * sensitivity;
    m_DeltaDrag = glm::vec2(mouse - m_LastInputPosNormalized) * sensitivity;
    if (!isZero(m_Drag)) OnDrag(m_Drag);
    if (!isZero(m_DeltaDrag)) OnDragDelta(m_DeltaDrag);
    m_LastInputPosNormalized = mouse;
}

void InputManager::resetJoystick() {
    const auto& input = settings();
    if (!input.IsUseJoystick) return;
    const glm::vec2 mouse(engine::Input::MousePosition());
    if (!input.Joystick.IsResetDirection) {
        // The centre is placed so that calculateJoystick below finds the same direction again: a
        // press resumes the deflection the joystick had before.
        m_JoystickPosition = m_JoystickPositionFromMousePosAndDirection();
        m_JoystickHandleLocalPosition = m_JoystickDirection;
    } else if (isZero(m_JoystickDirection)) {
        m_JoystickDirection = glm::vec2(0.f);
        m_JoystickPosition = m_JoystickHandleLocalPosition = mouse;
    } else {
        // The centre lands under the finger; the direction keeps its heading at a tiny length.
        m_JoystickDirection = normalized(m_JoystickDirection) * 0.05f;
        // The offset is 0.05 pixels, so at 320 DPI and Radius 0.5 the recomputed direction is
        // about 0.0003 long. That still passes isZero as non-zero, which lets the heading survive
        // the next reset. The handle value set here is replaced by calculateJoystick.
        m_JoystickPosition = m_JoystickHandleLocalPosition = mouse - m_JoystickDirection;
    }
    calculateJoystick();
}

void InputManager::calculateJoystick() {
    const auto& joystick = settings().Joystick;
    const glm::vec2 mouse(m_MousePosNormalized());
    if (joystick.Radius > k_MinLength) {
        m_JoystickDirection = (mouse - m_JoystickPositionNormalized()) / joystick.Radius;
    } else {
        m_JoystickDirection = glm::vec2(0.f);
    }
    // A finger 0.75 inches from the centre with Radius 0.5 gives length 1.5, cut back to 1, so
    // readers get a deflection of at most full strength.
    if (glm::length(m_JoystickDirection) > 1.f) {
        m_JoystickDirection = normalized(m_JoystickDirection);
        // A moving joystick drags its centre along at exactly one radius behind the finger.
        if (!joystick.IsStatic) m_JoystickPosition = m_JoystickPositionFromMousePosAndDirection();
    }
    m_JoystickHandleLocalPosition = m_JoystickDirection;
}

void InputManager::calculateMultiTouch() {
    m_CurrTouchListNormalized.clear();
    const float dpi = finalDPI();
    const int count = engine::Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        engine::Touch touch = engine::Input::GetTouch(i);
        // Lifted fingers are dropped at once, so the count changes in this same frame and the
        // baseline is taken again below.
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) continue;
        touch.position /= dpi;
        m_CurrTouchListNormalized.push_back(touch);
    }
    if (m_CurrTouchListNormalized.size() != m_InitTouchListNormalized.size()) resetTouchLists();
    if (m_CurrTouchListNormalized.size() < 2) return;
    const auto& init = m_InitTouchListNormalized;
    const auto& last = m_LastTouchListNormalized;
    const auto& curr = m_CurrTouchListNormalized;
    // Fingers that swapped places in the platform's list start a new baseline instead of a jump.
    if (init[0].fingerId != curr[0].fingerId || init[1].fingerId != curr[1].fingerId) {
        resetTouchLists();
        return;
    }
    const float distance = glm::distance(curr[0].position, curr[1].position);
    // Fingers that began 1 inch apart, were 1.4 apart last frame and are now 1.5 apart give a zoom
    // of 0.5 and a delta of 0.1. Only the first two touches are measured.
    m_TouchZoom = distance - glm::distance(init[0].position, init[1].position);
    m_TouchZoomDelta = distance - glm::distance(last[0].position, last[1].position);
    m_LastTouchListNormalized = m_CurrTouchListNormalized;
    // Also ends the frame in which the baseline was just taken, where both distances are equal.
    if (m_TouchZoomDelta == 0.f) return;
    OnTouchZoom(m_TouchZoom);
    OnTouchZoomDelta(m_TouchZoomDelta);
}

}  // namespace SDK::InputLogic

TT_REGISTER_COMPONENT(SDK::InputLogic::InputManager)

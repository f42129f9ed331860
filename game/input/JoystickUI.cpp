/*
 * Draws the joystick from the state that InputManager holds. The ring and knob get their basic
 * sizes from the canvas scaler's reference resolution, in OnEnable and again when the match factor
 * changes. Each Update then scales the ring to the joystick's physical radius and positions both
 * images, while press and release events switch the ring on and off.
 */
#include "game/input/JoystickUI.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameConfig.h"
#include "game/input/InputManager.h"
#include "game/ui/MainCanvas.h"

namespace SDK::InputLogic {

namespace {
engine::ui::RectTransform* rectOf(engine::ui::Image* image) {
    return image ? image->GetComponent<engine::ui::RectTransform>() : nullptr;
}
}  // namespace

void JoystickUI::setRefs() {
    m_JoystickOutline.Reset(Extensions::FindingChildExtension::FindDeepChild<engine::ui::Image>(GetNode(), "Outline"));
    m_JoystickHandle.Reset(Extensions::FindingChildExtension::FindDeepChild<engine::ui::Image>(GetNode(), "Handle"));
}

bool JoystickUI::isShown() {
    const GameConfig* config = GameConfig::Instance();
    return config && config->Input().IsUseJoystick && config->Input().Joystick.IsShowVisuals;
}

float JoystickUI::matchFactor() {
    Ui::MainCanvas* canvas = Ui::MainCanvas::Instance();
    engine::ui::CanvasScaler* scaler = canvas ? canvas->Scaler() : nullptr;
    return scaler ? scaler->MatchWidthOrHeight() : 0.f;
}

void JoystickUI::OnEnable() {
    InputManager::OnInputDown.Add(this, &JoystickUI::onInputDown);
    InputManager::OnInputUp.Add(this, &JoystickUI::onInputUp);
    if (!isShown()) GetNode()->SetActive(false);
    // Must be stored before setSizes, which reads the field rather than asking the canvas.
    m_CurrentMatchWidthOrHeight = matchFactor();
    setSizes();
}

void JoystickUI::OnDisable() {
    InputManager::OnInputDown.Remove(this, &JoystickUI::onInputDown);
    InputManager::OnInputUp.Remove(this, &JoystickUI::onInputUp);
}

void JoystickUI::setSizes() {
    Ui::MainCanvas* canvas = Ui::MainCanvas::Instance();
    engine::ui::CanvasScaler* scaler = canvas ? canvas->Scaler() : nullptr;
    engine::ui::RectTransform* ring = rectOf(m_JoystickOutline.Get());
    engine::ui::RectTransform* knob = rectOf(m_JoystickHandle.Get());
    if (!scaler || !ring || !knob) return;
    const glm::vec2 reference = scaler->ReferenceResolution();
    // Blends linearly from width at 0 to height at 1: a 1080 by 1920 reference with a match of 0.5
    // gives 1500, and a multiplier of 0.25 then makes the knob 375.
    const float size = reference.x + (reference.y - reference.x) * std::clamp(m_CurrentMatchWidthOrHeight, 0.f, 1.f);
    ring->SetSizeDelta({size, size});
    const GameConfig* config = GameConfig::Instance();
    const float multiplier = config ? config->Input().Joystick.HandleRadiusMultiplier : 0.25f;
    knob->SetSizeDelta(glm::vec2(size) * multiplier);
}

void JoystickUI::Update() {
    const float match = matchFactor();
    if (match != m_CurrentMatchWidthOrHeight) {
        m_CurrentMatchWidthOrHeight = match;
        setSizes();
    }
    // Passing this check also proves that GameConfig exists, which the unguarded read of Radius
    // below relies on.
    if (!isShown()) return;
    InputManager* input = InputManager::Instance();
    Ui::MainCanvas* canvas = Ui::MainCanvas::Instance();
    engine::ui::RectTransform* ring = rectOf(m_JoystickOutline.Get());
    engine::ui::RectTransform* knob = rectOf(m_JoystickHandle.Get());
    if (!input || !input->ScreenData() || !canvas || !canvas->Canvas() || !ring || !knob) return;
    const glm::vec2 inches = input->ScreenData()->ScreenSizeInch();
    // The same blend as in setSizes, in inches, so both sizes refer to the same screen side. With
    // 3 inches and Radius 0.5 the scale is one third, and the ring shrinks from 3 inches to 1.
    const float screen = inches.x + (inches.y - inches.x) * std::clamp(match, 0.f, 1.f);
    const float radius = GameConfig::Instance()->Input().Joystick.Radius;
    // The ring spans the reference size; this scale makes its diameter twice the radius in inches.
    const float scale = screen > 0.f ? 1.f / screen * radius * 2.f : 1.f;
    ring->GetNode()->SetLocalScale(glm::vec3(scale));
    // The centre is in screen pixels and anchored positions are in canvas units: 540 pixels at a
    // scale factor of 2 become 270.
    ring->SetAnchoredPosition(input->JoystickPosition() / canvas->Canvas()->ScaleFactor());
    // The handle value is a deflection of length 0 to 1, so half the ring's height puts full
    // deflection on the rim.
    knob->SetAnchoredPosition(input->JoystickHandleLocalPosition() * ring->Rect().height * 0.5f);
}

void JoystickUI::onInputDown(glm::vec2) {
    // Only the ring's node is switched, so this component stays subscribed and hears the next
    // press.
    if (isShown() && m_JoystickOutline) m_JoystickOutline->GetNode()->SetActive(true);
}

void JoystickUI::onInputUp(glm::vec2) {
    if (isShown() && m_JoystickOutline) m_JoystickOutline->GetNode()->SetActive(false);
}

}  // namespace SDK::InputLogic

TT_REGISTER_COMPONENT(SDK::InputLogic::JoystickUI)

/*
 * Derives a button's tint and scale afresh from its current state, on pointer press and release,
 * on enabling and disabling, and once per update. Pointer clicks and clicks from code share one
 * path, which tests interactability first.
 */
#include "engine/ui/Button.h"

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

TT_REGISTER_COMPONENT(Button)

void Button::Serialize(Archive& a) {
    a("m_Interactable", m_Interactable);
    a("m_TargetGraphic", m_TargetGraphic);
    a("m_NormalColor", m_NormalColor);
    a("m_PressedColor", m_PressedColor);
    a("m_DisabledColor", m_DisabledColor);
    a("m_PressScale", m_PressScale);
}

void Button::setRefs() {
    // A graphic that is already assigned wins over the lookup.
    if (!m_TargetGraphic) m_TargetGraphic = GetComponent<Graphic>();
}

void Button::Awake() { setRefs(); }

void Button::OnEnable() { refreshVisuals(); }

void Button::OnDisable() {
    m_pressed = false;
    refreshVisuals();
}

// Canvas groups can change without going through SetInteractable, so the look is polled.
void Button::Update() { refreshVisuals(); }

void Button::SetInteractable(bool v) {
    m_Interactable = v;
    if (!v) m_pressed = false;
    refreshVisuals();
}

bool Button::IsInteractable() const {
    return m_Interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(GetNode());
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    refreshVisuals();
}

// Unconditional, so a button blocked while held still drops its press.
void Button::OnPointerUp(const PointerEventData&) {
    m_pressed = false;
    refreshVisuals();
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Click() {
    // Tested once: a handler that disables the button does not stop onAnyClick.
    if (!IsInteractable()) return;
    onClick.Invoke();
    if (onAnyClick.HasSubscribers()) onAnyClick.Invoke(this);
}

void Button::refreshVisuals() {
    bool interactable = IsInteractable();
    // A canvas group blocking a held button leaves m_pressed set: scale goes from 0.94 to 1, and
    // back if unblocked before release.
    bool pressed = m_pressed && interactable && IsActiveAndEnabled();
    // The disabled tint needs an active, enabled button; otherwise the normal colour applies.
    if (Graphic* g = m_TargetGraphic.Get())
        g->SetTint(!interactable && IsActiveAndEnabled() ? m_DisabledColor : pressed ? m_PressedColor : m_NormalColor);
    if (auto* rt = GetComponent<RectTransform>()) rt->SetVisualScale(pressed ? m_PressScale : 1.f);
}

}  // namespace engine::ui

/*
 * Keeps a clamped value and shows it through the anchors of a fill and a handle rectangle. Pointer
 * presses and drags become a fraction of the track, then a value, and pass through SetValue like a
 * call from code. SetValueWithoutNotify does the storing and the redraw, and SetValue adds the
 * event when the stored value has changed.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

TT_REGISTER_COMPONENT(Slider)

void Slider::Serialize(Archive& a) {
    a("m_FillRect", m_FillRect);
    a("m_HandleRect", m_HandleRect);
    a("m_Direction", m_Direction);
    a("m_MinValue", m_MinValue);
    a("m_MaxValue", m_MaxValue);
    a("m_WholeNumbers", m_WholeNumbers);
    a("m_Value", m_Value);
    a("m_Interactable", m_Interactable);
}

float Slider::clampValue(float v) const {
    // The range may run backwards, but std::clamp needs its bounds in order.
    float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
    v = std::clamp(v, lo, hi);
    return m_WholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    float old = m_Value;
    SetValueWithoutNotify(v);
    // Compares stored values, so setting 5 on a slider already at its maximum of 1 raises nothing.
    if (m_Value != old) onValueChanged.Invoke(m_Value);
}

void Slider::SetValueWithoutNotify(float v) {
    m_Value = clampValue(v);
    updateVisuals();
}

void Slider::SetRange(float mn, float mx) {
    m_MinValue = mn;
    m_MaxValue = mx;
    // Brings the old value into the new range, with an event if that changes it; the visuals are
    // refreshed either way.
    SetValue(m_Value);
}

float Slider::NormalizedValue() const {
    if (m_MaxValue == m_MinValue) return 0.f;
    // A backwards range works too, as both signs cancel: from 10 to 0, the value 7.5 gives 0.25.
    return std::clamp((m_Value - m_MinValue) / (m_MaxValue - m_MinValue), 0.f, 1.f);
}

// At 0.3 from right to left, the fill spans anchors 0.7 to 1 and the handle has both at 0.7. The
// other axis stays stretched from 0 to 1.
void Slider::updateVisuals() {
    float n = NormalizedValue();
    int axis = (m_Direction == eDirection::LeftToRight || m_Direction == eDirection::RightToLeft) ? 0 : 1;
    bool reversed = m_Direction == eDirection::RightToLeft || m_Direction == eDirection::TopToBottom;
    if (RectTransform* fill = m_FillRect.Get()) {
        glm::vec2 mn(0.f), mx(1.f);
        if (reversed) mn[axis] = 1.f - n;
        else mx[axis] = n;
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = m_HandleRect.Get()) {
        glm::vec2 mn(0.f), mx(1.f);
        mn[axis] = mx[axis] = reversed ? 1.f - n : n;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::setFromPointer(glm::vec2 screen) {
    // The track is the parent of the fill (or handle); the slider's own rect otherwise.
    RectTransform* track = nullptr;
    // Anchors are fractions of the parent, so measuring the pointer there matches what
    // updateVisuals sets. The fill's parent takes precedence.
    for (RectTransform* r : {m_FillRect.Get(), m_HandleRect.Get()})
        if (!track && r && r->GetNode()->Parent()) track = r->GetNode()->Parent()->GetComponent<RectTransform>();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    UiRect rect = track->Rect();
    glm::vec2 local = track->ScreenToLocal(screen);
    int axis = (m_Direction == eDirection::LeftToRight || m_Direction == eDirection::RightToLeft) ? 0 : 1;
    float size = rect.Size()[axis];
    if (size <= 0.f) return;
    // On a track from -100 to 100, a pointer at 50 gives 0.75, which a reversed direction turns
    // into 0.25.
    float n = std::clamp((local[axis] - rect.Min()[axis]) / size, 0.f, 1.f);
    if (m_Direction == eDirection::RightToLeft || m_Direction == eDirection::TopToBottom) n = 1.f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (m_Interactable && CanvasGroup::InteractableAt(GetNode())) setFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    // Checked at every report, so switching interaction off stops a drag already under way.
    if (m_Interactable && CanvasGroup::InteractableAt(GetNode())) setFromPointer(e.position);
}

}  // namespace engine::ui

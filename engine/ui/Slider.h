#pragma once
#include "engine/content/Enum.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"

namespace engine::ui {

class RectTransform;

// A value between min and max shown by a fill rectangle (its anchors span the filled part of
// its parent) and a handle (anchored at the value); pressing or dragging sets the value when
// interactable.
class Slider : public Behaviour, public IPointerDownHandler, public IDragHandler {
    TT_TYPE(Slider)
public:
    enum class eDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    engine::Event<float> onValueChanged;

    void Serialize(Archive& a) override;
    void OnEnable() override { updateVisuals(); }

    float Value() const { return m_Value; }
    // Clamps (and rounds with whole numbers), updates the visuals, raises onValueChanged on change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(m_MinValue + (m_MaxValue - m_MinValue) * n); }
    float MinValue() const { return m_MinValue; }
    float MaxValue() const { return m_MaxValue; }
    void SetRange(float mn, float mx);
    bool WholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool v) { m_WholeNumbers = v; SetValue(m_Value); }
    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool v) { m_Interactable = v; }
    eDirection Direction() const { return m_Direction; }
    void SetDirection(eDirection d) { m_Direction = d; updateVisuals(); }
    RectTransform* FillRect() const { return m_FillRect.Get(); }
    RectTransform* HandleRect() const { return m_HandleRect.Get(); }
    void SetFillRect(RectTransform* r) { m_FillRect = r; updateVisuals(); }
    void SetHandleRect(RectTransform* r) { m_HandleRect = r; updateVisuals(); }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

private:
    float clampValue(float v) const;
    void updateVisuals();
    void setFromPointer(glm::vec2 screen);

    Handle<RectTransform> m_FillRect;
    Handle<RectTransform> m_HandleRect;
    eDirection m_Direction = eDirection::LeftToRight;
    float m_MinValue = 0.f;
    float m_MaxValue = 1.f;
    bool m_WholeNumbers = false;
    float m_Value = 0.f;
    bool m_Interactable = true;
};

}  // namespace engine::ui

TT_ENUM(engine::ui::Slider::eDirection, {engine::ui::Slider::eDirection::LeftToRight, "LeftToRight"},
        {engine::ui::Slider::eDirection::RightToLeft, "RightToLeft"},
        {engine::ui::Slider::eDirection::BottomToTop, "BottomToTop"},
        {engine::ui::Slider::eDirection::TopToBottom, "TopToBottom"})

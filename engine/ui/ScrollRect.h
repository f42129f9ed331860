#pragma once
#include <glm/glm.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class RectTransform;

// Scrolls a content rectangle inside a viewport by dragging, horizontally and/or vertically,
// clamped so that the content always covers the viewport, with inertia after release.
// Normalised position: 0 shows the left / bottom end of the content, 1 the right / top end.
class ScrollRect : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    TT_TYPE(ScrollRect)
public:
    engine::Event<glm::vec2> onValueChanged;

    void Serialize(Archive& a) override;
    void setRefs() override;
    void Awake() override { setRefs(); }
    void OnDisable() override;
    void LateUpdate() override;

    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

    RectTransform* Content() const { return m_Content.Get(); }
    void SetContent(RectTransform* c) { m_Content = c; }
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* v) { m_Viewport = v; }
    bool m_Horizontal = false;
    bool m_Vertical = true;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;  // velocity kept after one second
    bool m_Clamped = true;

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 n);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, NormalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({NormalizedPosition().x, v}); }
    glm::vec2 Velocity() const { return m_velocity; }
    void StopMovement() { m_velocity = {0.f, 0.f}; }
    bool IsDragging() const { return m_dragging; }

private:
    // Content and viewport bounds in the viewport's local units.
    bool bounds(UiRect& content, UiRect& view) const;
    // Offset that brings the content back inside the clamping limits.
    glm::vec2 clampOffset(const UiRect& content, const UiRect& view) const;
    void setContentPosition(glm::vec2 anchored);

    Handle<RectTransform> m_Content;
    Handle<RectTransform> m_Viewport;
    bool m_dragging = false;
    glm::vec2 m_dragStartLocal{0.f};
    glm::vec2 m_contentStart{0.f};
    glm::vec2 m_prevPosition{0.f};
    glm::vec2 m_velocity{0.f};
};

}  // namespace engine::ui

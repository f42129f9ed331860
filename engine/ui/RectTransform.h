#pragma once
#include <glm/glm.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class Canvas;

// Places a UI node inside its parent's rectangle: anchors (fractions of the parent rect),
// pivot (fraction of its own rect), anchored position (pivot offset from the anchor reference
// point) and size delta (size beyond the anchor span). Scale and rotation about Z come from
// the node's own transform; its local position is not used. Units are canvas units.
class RectTransform : public Component {
    TT_TYPE(RectTransform)
public:
    void Serialize(Archive& a) override;

    glm::vec2 AnchorMin() const { return m_AnchorMin; }
    glm::vec2 AnchorMax() const { return m_AnchorMax; }
    glm::vec2 Pivot() const { return m_Pivot; }
    glm::vec2 AnchoredPosition() const { return m_AnchoredPosition; }
    glm::vec2 SizeDelta() const { return m_SizeDelta; }
    void SetAnchorMin(glm::vec2 v) { m_AnchorMin = v; }
    void SetAnchorMax(glm::vec2 v) { m_AnchorMax = v; }
    void SetAnchors(glm::vec2 mn, glm::vec2 mx) { m_AnchorMin = mn; m_AnchorMax = mx; }
    void SetPivot(glm::vec2 v) { m_Pivot = v; }
    void SetAnchoredPosition(glm::vec2 v) { m_AnchoredPosition = v; }
    void SetSizeDelta(glm::vec2 v) { m_SizeDelta = v; }

    // Edges relative to the anchor corners: offsetMin is the bottom-left corner minus the
    // lower anchor point, offsetMax the top-right corner minus the upper anchor point.
    glm::vec2 OffsetMin() const { return m_AnchoredPosition - m_SizeDelta * m_Pivot; }
    glm::vec2 OffsetMax() const { return m_AnchoredPosition + m_SizeDelta * (glm::vec2(1.f) - m_Pivot); }
    void SetOffsetMin(glm::vec2 v);
    void SetOffsetMax(glm::vec2 v);
    // Makes the rectangle fill its parent exactly.
    void Stretch();
    // Sets the size along one axis (0 = x, 1 = y) regardless of the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Extra scale multiplied after the node's scale (button press feedback); not saved.
    float VisualScale() const { return m_visualScale; }
    void SetVisualScale(float s) { m_visualScale = s; }

    // --- computed layout (from the canvas down, on demand) ---------------------------------
    // Own rectangle in local units, the pivot at the origin.
    UiRect Rect() const;
    // Local units to screen pixels (bottom-left origin).
    glm::mat3 LocalToScreen() const;
    // Corners in screen pixels: bottom-left, bottom-right, top-right, top-left (draw-list order).
    void GetScreenCorners(glm::vec2 out[4]) const;
    // Axis-aligned screen rectangle enclosing the corners.
    UiRect ScreenRect() const;
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    // The closest canvas among the parents (this node included), or null.
    Canvas* GetCanvas() const;

    // Lays this rectangle into a parent rectangle: returns the local rect and the matrix from
    // local units to the parent's units.
    void PlaceIn(const UiRect& parentRect, UiRect& rect, glm::mat3& toParent) const;
    // Layout of the space a node's children are placed into: the node's rect and matrix.
    static void LayoutOf(const Node* node, UiRect& rect, glm::mat3& toScreen);

private:
    glm::vec2 m_AnchorMin{0.5f, 0.5f};
    glm::vec2 m_AnchorMax{0.5f, 0.5f};
    glm::vec2 m_Pivot{0.5f, 0.5f};
    glm::vec2 m_AnchoredPosition{0.f, 0.f};
    glm::vec2 m_SizeDelta{100.f, 100.f};
    float m_visualScale = 1.f;
};

}  // namespace engine::ui

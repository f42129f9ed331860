/*
 * Works out UI rectangles and their matrices on demand. LayoutOf climbs from a node to the nearest
 * canvas, or to the screen when there is none, and on the way back PlaceIn sets each RectTransform
 * into its parent's rectangle while the matrices multiply up. The rectangle, corner and conversion
 * queries all start from that walk. No result is stored, so a setter has nothing to invalidate,
 * but each query pays for the whole climb.
 */
#include "engine/ui/RectTransform.h"

#include <glm/gtx/matrix_transform_2d.hpp>

#include "engine/content/Archive.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

TT_REGISTER_COMPONENT(RectTransform)

void RectTransform::Serialize(Archive& a) {
    a("m_AnchorMin", m_AnchorMin);
    a("m_AnchorMax", m_AnchorMax);
    a("m_Pivot", m_Pivot);
    a("m_AnchoredPosition", m_AnchoredPosition);
    a("m_SizeDelta", m_SizeDelta);
}

// Moves the lower-left edges and leaves the upper-right ones in place. With pivot 0.5 and a delta
// of 10, the size shrinks by 10 and the position moves by 5, so the two changes cancel out in
// OffsetMax.
void RectTransform::SetOffsetMin(glm::vec2 v) {
    glm::vec2 delta = v - OffsetMin();
    m_SizeDelta -= delta;
    m_AnchoredPosition += delta * (glm::vec2(1.f) - m_Pivot);
}

// The mirror case: the position moves by the pivot's share of the growth, which keeps OffsetMin
// unchanged.
void RectTransform::SetOffsetMax(glm::vec2 v) {
    glm::vec2 delta = v - OffsetMax();
    m_SizeDelta += delta;
    m_AnchoredPosition += delta * m_Pivot;
}

void RectTransform::Stretch() {
    m_AnchorMin = {0.f, 0.f};
    m_AnchorMax = {1.f, 1.f};
    m_AnchoredPosition = {0.f, 0.f};
    m_SizeDelta = {0.f, 0.f};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Node* parent = GetNode() ? GetNode()->Parent() : nullptr;
    UiRect parentRect;
    glm::mat3 unused;
    if (parent) LayoutOf(parent, parentRect, unused);
    // The anchors already provide this much, and the size delta only adds the rest. In a parent
    // 800 wide with anchors 0.25 and 0.75 the span is 400, so a size of 500 stores a delta of 100.
    float span = parentRect.Size()[axis] * (m_AnchorMax[axis] - m_AnchorMin[axis]);
    m_SizeDelta[axis] = size - span;
}

// For a parent running from -100 to 100, anchors 0 and 1, pivot 0.5 and size delta -20, the size
// is 180, the pivot lands at 0 and the local rect runs from -90 to 90.
void RectTransform::PlaceIn(const UiRect& parentRect, UiRect& rect, glm::mat3& toParent) const {
    glm::vec2 lo = parentRect.Min() + parentRect.Size() * m_AnchorMin;
    glm::vec2 hi = parentRect.Min() + parentRect.Size() * m_AnchorMax;
    glm::vec2 size = (hi - lo) + m_SizeDelta;
    // The anchored position moves the pivot away from its reference point between the anchors.
    glm::vec2 pivotAt = lo + (hi - lo) * m_Pivot + m_AnchoredPosition;
    rect = {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};

    // Each call multiplies on the right, so a point is scaled first, then rotated, then moved to
    // the pivot. Another order would let the scale distort the offset or the rotation.
    glm::mat3 m = glm::translate(glm::mat3(1.f), pivotAt);
    if (const Node* n = GetNode()) {
        float angleZ = glm::roll(n->LocalRotation());
        if (angleZ != 0.f) m = glm::rotate(m, angleZ);
        glm::vec2 s = glm::vec2(n->LocalScale()) * m_visualScale;
        if (s != glm::vec2(1.f)) m = glm::scale(m, s);
    } else if (m_visualScale != 1.f) {
        m = glm::scale(m, glm::vec2(m_visualScale));
    }
    toParent = m;
}

void RectTransform::LayoutOf(const Node* node, UiRect& rect, glm::mat3& toScreen) {
    if (!node) {
        glm::vec2 screen = Canvas::ScreenSize();
        rect = {0.f, 0.f, screen.x, screen.y};
        toScreen = glm::mat3(1.f);
        return;
    }
    // A canvas ends the climb: its rect and scale factor define the space, and nothing above it
    // has an influence.
    if (auto* canvas = node->GetComponent<Canvas>()) {
        rect = canvas->CanvasRect();
        toScreen = glm::scale(glm::mat3(1.f), glm::vec2(canvas->ScaleFactor()));
        return;
    }
    UiRect parentRect;
    glm::mat3 parentToScreen;
    // The parent must be laid out first, since the anchors are fractions of its finished
    // rectangle.
    LayoutOf(node->Parent(), parentRect, parentToScreen);
    auto* rt = node->GetComponent<RectTransform>();
    if (!rt) {
        // A plain node inside a UI tree passes its parent's space through unchanged.
        rect = parentRect;
        toScreen = parentToScreen;
        return;
    }
    glm::mat3 toParent;
    rt->PlaceIn(parentRect, rect, toParent);
    toScreen = parentToScreen * toParent;
}

UiRect RectTransform::Rect() const {
    UiRect r;
    glm::mat3 m;
    LayoutOf(GetNode(), r, m);
    return r;
}

glm::mat3 RectTransform::LocalToScreen() const {
    UiRect r;
    glm::mat3 m;
    LayoutOf(GetNode(), r, m);
    return m;
}

void RectTransform::GetScreenCorners(glm::vec2 out[4]) const {
    UiRect r;
    glm::mat3 m;
    LayoutOf(GetNode(), r, m);
    const glm::vec2 local[4] = {r.Min(), {r.x + r.width, r.y}, r.Max(), {r.x, r.y + r.height}};
    for (int i = 0; i < 4; ++i) out[i] = glm::vec2(m * glm::vec3(local[i], 1.f));
}

UiRect RectTransform::ScreenRect() const {
    glm::vec2 c[4];
    GetScreenCorners(c);
    glm::vec2 mn = c[0], mx = c[0];
    for (int i = 1; i < 4; ++i) {
        // Under rotation any corner can be the outermost one, so all four are compared.
        mn = glm::min(mn, c[i]);
        mx = glm::max(mx, c[i]);
    }
    return UiRect::FromMinMax(mn, mx);
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    // Needs an invertible matrix, so no scale between this node and the canvas may be zero.
    return glm::vec2(glm::inverse(LocalToScreen()) * glm::vec3(screen, 1.f));
}

Canvas* RectTransform::GetCanvas() const { return GetNode() ? GetNode()->GetComponentInParent<Canvas>() : nullptr; }

}  // namespace engine::ui

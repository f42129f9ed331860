/*
 * Moves a content rectangle under a viewport by changing its anchored position. Drags, inertia
 * steps and SetNormalizedPosition all go through setContentPosition, which clamps the result and
 * raises onValueChanged. During a drag LateUpdate measures the content's speed from
 * m_prevPosition, and after release it spends that speed as inertia. Limits and normalised
 * positions come from bounds, which measures both rectangles in the viewport's units.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

TT_REGISTER_COMPONENT(ScrollRect)

void ScrollRect::Serialize(Archive& a) {
    a("m_Content", m_Content);
    a("m_Viewport", m_Viewport);
    a("m_Horizontal", m_Horizontal);
    a("m_Vertical", m_Vertical);
    a("m_Inertia", m_Inertia);
    a("m_DecelerationRate", m_DecelerationRate);
    a("m_Clamped", m_Clamped);
}

void ScrollRect::setRefs() {
    if (!m_Viewport) m_Viewport = GetComponent<RectTransform>();
}

// Falls back to the own rectangle without storing it, so it also works before setRefs has run.
RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = m_Viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Once the drag is dropped, OnDrag is ignored until a new OnBeginDrag, and no old speed carries on
// after enabling again.
void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {0.f, 0.f};
}

// The content goes through screen space into viewport units, so the two may sit at different
// depths or scales in the tree. If the content is rotated against the viewport, its enclosing box
// counts.
bool ScrollRect::bounds(UiRect& content, UiRect& view) const {
    RectTransform* c = m_Content.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return false;
    view = v->Rect();
    glm::vec2 corners[4];
    c->GetScreenCorners(corners);
    glm::mat3 toView = glm::inverse(v->LocalToScreen());
    glm::vec2 mn(1e30f), mx(-1e30f);
    for (auto& p : corners) {
        glm::vec2 l = glm::vec2(toView * glm::vec3(p, 1.f));
        mn = glm::min(mn, l);
        mx = glm::max(mx, l);
    }
    content = UiRect::FromMinMax(mn, mx);
    return true;
}

// For a view from 0 to 100, content from 20 to 320 leaves a gap at the low end and gets -20;
// content from -250 to 50 gets +50. Content that covers the view gets 0.
glm::vec2 ScrollRect::clampOffset(const UiRect& content, const UiRect& view) const {
    glm::vec2 off(0.f);
    if (!m_Clamped) return off;
    for (int axis = 0; axis < 2; ++axis) {
        float cMin = content.Min()[axis], cMax = content.Max()[axis];
        float vMin = view.Min()[axis], vMax = view.Max()[axis];
        if (cMax - cMin <= vMax - vMin) {
            // Smaller than the viewport: sits at the left, or at the top.
            off[axis] = axis == 0 ? vMin - cMin : vMax - cMax;
        } else if (cMin > vMin) {
            off[axis] = vMin - cMin;
        } else if (cMax < vMax) {
            off[axis] = vMax - cMax;
        }
    }
    return off;
}

void ScrollRect::setContentPosition(glm::vec2 anchored) {
    RectTransform* c = m_Content.Get();
    if (!c) return;
    glm::vec2 before = c->AnchoredPosition();
    // The wanted position is applied first because bounds measures the content where it currently
    // lies; the correction follows from that.
    c->SetAnchoredPosition(anchored);
    UiRect content, view;
    if (bounds(content, view)) {
        glm::vec2 off = clampOffset(content, view);
        if (!m_Horizontal) off.x = 0.f;
        if (!m_Vertical) off.y = 0.f;
        c->SetAnchoredPosition(anchored + off);
    }
    // Compared after clamping, so pushing against an end that gives no way raises no event.
    if (c->AnchoredPosition() != before) onValueChanged.Invoke(NormalizedPosition());
}

glm::vec2 ScrollRect::NormalizedPosition() const {
    UiRect content, view;
    if (!bounds(content, view)) return {0.f, 0.f};
    glm::vec2 n(0.f);
    for (int axis = 0; axis < 2; ++axis) {
        float range = content.Size()[axis] - view.Size()[axis];
        // With a view from 0 to 100 and content from -50 to 250 the range is 200 and the result
        // 0.25. Content with no room to scroll reports 0, which also avoids dividing by zero.
        n[axis] = range > 1e-4f ? (view.Min()[axis] - content.Min()[axis]) / range : 0.f;
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 n) {
    RectTransform* c = m_Content.Get();
    UiRect content, view;
    if (!c || !bounds(content, view)) return;
    glm::vec2 pos = c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float range = content.Size()[axis] - view.Size()[axis];
        if (range <= 0.f) continue;
        float wantMin = view.Min()[axis] - std::clamp(n[axis], 0.f, 1.f) * range;
        // Shifts by the distance between the wanted and the current lower edge. In a range of 200
        // with the view starting at 0, n = 0.25 wants that edge at -50.
        pos[axis] += wantMin - content.Min()[axis];
    }
    setContentPosition(pos);
    m_velocity = {0.f, 0.f};
    // Without this, LateUpdate would take the jump for drag speed.
    m_prevPosition = c->AnchoredPosition();
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* c = m_Content.Get();
    RectTransform* v = Viewport();
    if (!c || !v) return;
    m_dragging = true;
    m_velocity = {0.f, 0.f};
    // From where the finger went down, so the content keeps under it past the drag threshold.
    m_dragStartLocal = v->ScreenToLocal(e.pressPosition);
    m_contentStart = c->AnchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* c = m_Content.Get();
    RectTransform* v = Viewport();
    if (!m_dragging || !c || !v) return;
    // Measured from the start of the drag and not from the last report, so clamping leaves no
    // lasting error: after overshooting an end, the content moves again only when the pointer has
    // come back.
    glm::vec2 delta = v->ScreenToLocal(e.position) - m_dragStartLocal;
    if (!m_Horizontal) delta.x = 0.f;
    if (!m_Vertical) delta.y = 0.f;
    setContentPosition(m_contentStart + delta);
}

// The velocity stays, for LateUpdate to use as inertia.
void ScrollRect::OnEndDrag(const PointerEventData&) { m_dragging = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = m_Content.Get();
    if (!c) return;
    float dt = Time::UnscaledDeltaTime();
    // Also protects the division by dt below.
    if (dt <= 0.f) return;
    glm::vec2 pos = c->AnchoredPosition();
    if (m_dragging) {
        // Smoothed drag speed: what inertia carries on with after release.
        glm::vec2 now = (pos - m_prevPosition) / dt;
        // At 60 frames per second each frame blends in a sixth of the new speed; frames of 0.1 s
        // or longer replace it entirely.
        m_velocity = glm::mix(m_velocity, now, std::min(1.f, dt * 10.f));
    } else if (m_Inertia && m_velocity != glm::vec2(0.f)) {
        // The power makes the slowdown independent of the frame rate: at a rate of 0.135, a speed
        // of 1000 is 135 after one second, however many frames that took.
        m_velocity *= std::pow(m_DecelerationRate, dt);
        // The decay alone would never quite reach zero, so a crawl below one unit per second is
        // ended.
        if (glm::length(m_velocity) < 1.f) m_velocity = {0.f, 0.f};
        glm::vec2 step = m_velocity * dt;
        if (!m_Horizontal) step.x = 0.f;
        if (!m_Vertical) step.y = 0.f;
        setContentPosition(pos + step);
        glm::vec2 moved = c->AnchoredPosition() - pos;
        // Hitting an end stops the motion along that axis.
        for (int axis = 0; axis < 2; ++axis)
            if (std::abs(moved[axis] - step[axis]) > 1e-3f) m_velocity[axis] = 0.f;
    } else if (!m_Inertia) {
        m_velocity = {0.f, 0.f};
    }
    // Kept up outside drags too, so the first frame of a drag does not count earlier movement.
    m_prevPosition = c->AnchoredPosition();
}

}  // namespace engine::ui

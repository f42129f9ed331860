/*
 * Holds what drawable elements share: the final colour and the default pointer test. Both combine
 * the element's own fields with the state computed for its node.
 */
#include "engine/ui/Graphic.h"

#include "engine/content/Archive.h"

namespace engine::ui {

void Graphic::Serialize(Archive& a) {
    a("m_Color", m_Color);
    a("m_RaycastTarget", m_RaycastTarget);
}

glm::vec4 Graphic::DrawColor(const UiNodeState& state) const {
    glm::vec4 c = m_Color * m_tint;
    c.a *= state.alpha;
    return c;
}

bool Graphic::HitTest(glm::vec2 screen, const UiNodeState& state) const {
    if (!state.InsideClip(screen)) return false;
    // The point is brought back into the rectangle's own space, so rotated and scaled elements are
    // tested by their true shape.
    glm::mat3 inv = glm::inverse(state.toScreen);
    glm::vec2 local = glm::vec2(inv * glm::vec3(screen, 1.f));
    return state.rect.Contains(local);
}

}  // namespace engine::ui

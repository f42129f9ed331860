#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiNodeState.h"

namespace engine::ui {

// Base of everything the canvas draws (images, texts): a colour, a ray-cast target flag and the
// geometry it adds to the UI draw list. Buttons tint it through a separate multiplier so that
// colour tweens and tints do not fight.
class Graphic : public Behaviour {
public:
    void Serialize(Archive& a) override;

    const glm::vec4& Color() const { return m_Color; }
    void SetColor(const glm::vec4& c) { m_Color = c; }
    float Alpha() const { return m_Color.a; }
    void SetAlpha(float a) { m_Color.a = a; }
    bool RaycastTarget() const { return m_RaycastTarget; }
    void SetRaycastTarget(bool v) { m_RaycastTarget = v; }
    const glm::vec4& Tint() const { return m_tint; }
    void SetTint(const glm::vec4& t) { m_tint = t; }

    // Colour as drawn: own colour x tint, alpha x the canvas groups' alpha.
    glm::vec4 DrawColor(const UiNodeState& state) const;
    // Adds this graphic's triangles in screen pixels.
    virtual void Populate(UiDrawList& list, const UiNodeState& state) = 0;
    // Whether a screen point hits this graphic (inside its rect and the clip by default).
    virtual bool HitTest(glm::vec2 screen, const UiNodeState& state) const;

protected:
    glm::vec4 m_Color{1.f};
    bool m_RaycastTarget = true;
    glm::vec4 m_tint{1.f};
};

}  // namespace engine::ui

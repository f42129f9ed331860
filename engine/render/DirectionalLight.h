#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine {

// Sunlight along the node's +Z; the first enabled one lights the scene. Without one the
// renderer uses a soft default from above and in front.
class DirectionalLight : public Component {
    TT_TYPE(DirectionalLight)
public:
    DirectionalLight() = default;
    ~DirectionalLight() override;

    glm::vec4 m_Color{1.f, 0.98f, 0.94f, 1.f};
    float m_Intensity = 1.f;
    glm::vec4 m_AmbientColor{0.55f, 0.58f, 0.66f, 1.f};  // light reaching the side facing away
    float m_ShadowStrength = 0.35f;                        // darkness of blob shadows, 0..1

    // Unit vector the light travels along (world space).
    glm::vec3 Direction() const;

    static DirectionalLight* Main();

    void Serialize(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_registered = false;
};

}  // namespace engine

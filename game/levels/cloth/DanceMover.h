#pragma once
#include <glm/vec3.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"

namespace GameplayLogic::Matching::ClothMatching {

// Moves its node to a set world position when a cloth level is won, and back when disabled.
class DanceMover : public engine::Behaviour {
    TT_TYPE(DanceMover)
public:
    void Serialize(engine::Archive& a) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void move();

    glm::vec3 m_MovingPosition{0.f};
    glm::vec3 m_StartPosition{0.f};
    bool m_Subscribed = false;
    engine::TweenHandle m_Move;
};

}  // namespace GameplayLogic::Matching::ClothMatching

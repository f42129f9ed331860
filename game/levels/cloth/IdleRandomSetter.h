#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace GameplayLogic::Matching::ClothMatching {

// Gives the idle animation of its node a random variant from 0 to 4 when enabled.
class IdleRandomSetter : public engine::Behaviour {
    TT_TYPE(IdleRandomSetter)
public:
    void setRefs() override;
    void OnEnable() override;

private:
    engine::Handle<engine::Animator> m_Animator;
};

}  // namespace GameplayLogic::Matching::ClothMatching

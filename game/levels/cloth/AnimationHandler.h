/*
 * Holds plain data and plays nothing itself: CharacterBase looks this component up on its own node
 * and draws a variant number from an entry only when that entry's HasRange is set.
 */
#pragma once
#include "engine/content/Archive.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "game/levels/cloth/AnimationData.h"

namespace GameplayLogic::Matching::ClothMatching {

// The win and dance animations a cloth-level character offers.
class AnimationHandler : public engine::Behaviour {
    TT_TYPE(AnimationHandler)
public:
    AnimationData WinAnimation;
    AnimationData DanceAnimation;

    void Serialize(engine::Archive& a) override {
        a("WinAnimation", WinAnimation);
        a("DanceAnimation", DanceAnimation);
    }
};

}  // namespace GameplayLogic::Matching::ClothMatching

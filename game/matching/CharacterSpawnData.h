#pragma once
#include "engine/anim/AnimatorController.h"
#include "game/matching/SpawnData.h"

namespace GameplayLogic::Matching {

// A character's spawn point: whether it walks from there, and a controller that replaces its own.
class CharacterSpawnData : public SpawnData {
public:
    bool NeedToMove = true;
    const engine::AnimatorController* OverrideAnimator = nullptr;

    CharacterSpawnData() = default;
    explicit CharacterSpawnData(const MatchingEntityBase* entity) : SpawnData(entity) { NeedToMove = true; }

    void Serialize(engine::Archive& a) override {
        SpawnData::Serialize(a);
        a("NeedToMove", NeedToMove);
        a("OverrideAnimator", OverrideAnimator);
    }
};

}  // namespace GameplayLogic::Matching

#pragma once
#include <vector>

#include "engine/core/System.h"

namespace engine {

class Animator;

// Advances every enabled animator once per frame by the scaled frame time, after the
// per-frame calls (so parameters set in Update show in the same frame).
class AnimationSystem final : public System {
public:
    const char* SystemName() const override { return "AnimationSystem"; }
    void AfterUpdate() override;
    void OnSceneCleared() override { m_animators.clear(); }

    static AnimationSystem* Obtain();
    static AnimationSystem* Current();

    void Add(Animator* animator);
    void Remove(Animator* animator);

private:
    std::vector<Animator*> m_animators;
};

}  // namespace engine

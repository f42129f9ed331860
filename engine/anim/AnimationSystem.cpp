/*
 * Keeps raw pointers to the enabled animators and advances them after the frame's updates, so an
 * animator has to be removed before it is destroyed.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

AnimationSystem* AnimationSystem::Current() { return Runtime::GetSystem<AnimationSystem>(); }

// Adds the system on first use, where Current only looks it up; null when there is no runtime.
AnimationSystem* AnimationSystem::Obtain() {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime) return nullptr;
    if (auto* s = runtime->Get<AnimationSystem>()) return s;
    return runtime->AddSystem<AnimationSystem>();
}

void AnimationSystem::AfterUpdate() {
    float dt = Time::DeltaTime();
    // An animator may be disabled by another's pose change; index loop tolerates removal.
    for (std::size_t i = 0; i < m_animators.size(); ++i) m_animators[i]->Advance(dt);
}

void AnimationSystem::Add(Animator* animator) {
    // A second entry would advance the same animator twice per frame.
    if (std::find(m_animators.begin(), m_animators.end(), animator) == m_animators.end())
        m_animators.push_back(animator);
}

void AnimationSystem::Remove(Animator* animator) { std::erase(m_animators, animator); }

}  // namespace engine

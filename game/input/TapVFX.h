#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TweenHandle.h"

namespace SDK::InputLogic::DragAndInteract {

// One reusable tap effect: its node shows a particle burst and hides itself 3 s after it
// was shown, whatever the game's time scale.
class TapVFX : public engine::Behaviour {
    TT_TYPE(TapVFX)
public:
    static constexpr float k_LifeTime = 3.f;

    // Finds the particle effect among the descendants, inactive ones included.
    void setRefs() override;
    void OnEnable() override;
    void OnDisable() override;

    // Whether its node is active in the scene (itself and all parents).
    bool IsActive() const;
    void Play();
    void Hide();

    engine::ParticleSystem* Effect() const { return m_Effect.Get(); }

private:
    engine::Handle<engine::ParticleSystem> m_Effect;
    engine::TweenHandle m_Timer;
};

}  // namespace SDK::InputLogic::DragAndInteract

/*
 * Shows a particle effect on a node that Play switches on and that Hide or a timer switches off.
 * OnEnable starts that timer and OnDisable cancels it.
 */
#include "game/input/TapVFX.h"

#include "engine/core/Log.h"
#include "engine/tween/DelayedCall.h"

namespace SDK::InputLogic::DragAndInteract {

void TapVFX::setRefs() { m_Effect.Reset(GetNode()->GetComponentInChildren<engine::ParticleSystem>(true)); }

void TapVFX::OnEnable() {
    engine::Node* node = GetNode();
    m_Timer = engine::DelayedCall(k_LifeTime, [node] { node->SetActive(false); }, this).SetIgnoreTimeScale(true);
}

void TapVFX::OnDisable() {
    // Hidden at 1 s and shown again at 2 s, an uncancelled timer would end the new showing after
    // one second.
    if (m_Timer) m_Timer.Kill(false);
    m_Timer.Reset();
}

bool TapVFX::IsActive() const { return GetNode()->ActiveInHierarchy(); }

void TapVFX::Play() {
    GetNode()->SetActive(true);
    if (engine::ParticleSystem* effect = m_Effect.Get()) effect->Play();
    else engine::Log::Warning("TapVFX {0} has no particle effect to play", GetNode()->Name());
}

void TapVFX::Hide() { GetNode()->SetActive(false); }

}  // namespace SDK::InputLogic::DragAndInteract

TT_REGISTER_COMPONENT(SDK::InputLogic::DragAndInteract::TapVFX)

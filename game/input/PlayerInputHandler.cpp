/*
 * Supplies the drag controller's settings and adds feedback to its grabs. The base class finds the
 * draggable and calls grab, which plays the effect, sound and vibration before the base version
 * starts the carrying. Each kind of feedback is skipped when its provider or manager is absent,
 * and the grab goes ahead regardless.
 */
#include "game/input/PlayerInputHandler.h"

#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"
#include "game/core/GameConfig.h"
#include "game/core/HapticManager.h"
#include "game/core/SoundManager.h"

namespace SDK::InputLogic::DragAndInteract {

void PlayerInputHandler::setRefs() { m_EffectProvider.Reset(GetNode()->GetComponentInChildren<TapEffectProvider>(true)); }

void PlayerInputHandler::CheckContent(engine::ContentReport& report) const {
    // Searches again instead of reading the handle, so the check does not depend on setRefs having
    // run.
    if (!GetNode()->GetComponentInChildren<TapEffectProvider>(true))
        report.Problem("PlayerInputHandler has no TapEffectProvider among its children");
}

const InputData& PlayerInputHandler::m_Data() const {
    // Without the configuration nothing is on the interactable layer, so nothing can be grabbed.
    static const InputData k_Missing;
    // Read at every call, so callers should not keep the reference beyond the current cast.
    const GameConfig* config = GameConfig::Instance();
    return config ? config->GamePlay().InputData : k_Missing;
}

void PlayerInputHandler::grab(IDraggable* draggable, const glm::vec3& hitPoint) {
    playVFX(hitPoint);
    const SoundManager* sound = SoundManager::Instance();
    const AudioVariablesEditor* audio = sound ? sound->Audio() : nullptr;
    playSoundAndHaptic(audio ? audio->PopSound : nullptr);
    // The base call does the actual pick-up; without it the feedback would play but nothing would
    // be carried.
    PlayerInputHandlerBase::grab(draggable, hitPoint);
}

void PlayerInputHandler::playVFX(const glm::vec3& hitPoint) {
    TapEffectProvider* provider = m_EffectProvider.Get();
    TapVFX* effect = provider ? provider->GetEffect() : nullptr;
    if (!effect) return;
    effect->GetNode()->SetPosition(hitPoint);
    effect->Play();
}

void PlayerInputHandler::playSoundAndHaptic(const engine::AudioClip* audioClip) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(audioClip);
    if (HapticManager* haptics = HapticManager::Instance()) haptics->Haptic(engine::HapticType::Selection, false, true);
}

}  // namespace SDK::InputLogic::DragAndInteract

TT_REGISTER_COMPONENT(SDK::InputLogic::DragAndInteract::PlayerInputHandler)

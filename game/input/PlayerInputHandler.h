#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/content/TypeRegistry.h"
#include "game/input/PlayerInputHandlerBase.h"
#include "game/input/TapEffectProvider.h"

namespace SDK::InputLogic::DragAndInteract {

// The game's drag controller: settings from GameConfig, and at every grab a tap effect at the
// hit point, the pop sound and a selection vibration.
class PlayerInputHandler : public PlayerInputHandlerBase {
    TT_TYPE(PlayerInputHandler)
public:
    // Finds the TapEffectProvider among the descendants.
    void setRefs() override;
    void CheckContent(engine::ContentReport& report) const override;

    TapEffectProvider* EffectProvider() const { return m_EffectProvider.Get(); }

protected:
    const InputData& m_Data() const override;
    void grab(IDraggable* draggable, const glm::vec3& hitPoint) override;

private:
    void playVFX(const glm::vec3& hitPoint);
    void playSoundAndHaptic(const engine::AudioClip* audioClip);

    engine::Handle<TapEffectProvider> m_EffectProvider;
};

}  // namespace SDK::InputLogic::DragAndInteract

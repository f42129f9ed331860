#pragma once
#include "game/core/GameConfigBase.h"

// The sound clips of the configuration asset.
class AudioVariablesEditor : public GameConfigBase::AudioVariablesEditorBase {
public:
    const engine::AudioClip* PopSound = nullptr;
    const engine::AudioClip* SitSound = nullptr;
    const engine::AudioClip* CarHonk = nullptr;
    const engine::AudioClip* ExplosionSound = nullptr;
    const engine::AudioClip* CarPlacingSound = nullptr;

    void Serialize(engine::Archive& a) {
        AudioVariablesEditorBase::Serialize(a);
        a("PopSound", PopSound);
        a("SitSound", SitSound);
        a("CarHonk", CarHonk);
        a("ExplosionSound", ExplosionSound);
        a("CarPlacingSound", CarPlacingSound);
    }
};

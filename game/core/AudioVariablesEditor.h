/*
 * Adds the game's own clip slots to those of the base audio section and lists them for the
 * archive. The slots are plain pointers that start as null, so a reader must be ready for a clip
 * that was never assigned.
 */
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
    const engine::AudioClip* WinSound = nullptr;
    const engine::AudioClip* FailSound = nullptr;
    const engine::AudioClip* CoinSound = nullptr;
    const engine::AudioClip* PopupSound = nullptr;
    const engine::AudioClip* DropSound = nullptr;
    const engine::AudioClip* WrongDropSound = nullptr;
    const engine::AudioClip* BoxCloseSound = nullptr;
    const engine::AudioClip* TruckLeaveSound = nullptr;
    const engine::AudioClip* MatchSound = nullptr;

    // Hides the base's Serialize, which is not virtual: called through a base reference, it would
    // visit only the base's clips.
    void Serialize(engine::Archive& a) {
        // Without this call the default button sound and soundtrack would be left out.
        AudioVariablesEditorBase::Serialize(a);
        a("PopSound", PopSound);
        a("SitSound", SitSound);
        a("CarHonk", CarHonk);
        a("ExplosionSound", ExplosionSound);
        a("CarPlacingSound", CarPlacingSound);
        a("WinSound", WinSound);
        a("FailSound", FailSound);
        a("CoinSound", CoinSound);
        a("PopupSound", PopupSound);
        a("DropSound", DropSound);
        a("WrongDropSound", WrongDropSound);
        a("BoxCloseSound", BoxCloseSound);
        a("TruckLeaveSound", TruckLeaveSound);
        a("MatchSound", MatchSound);
    }
};

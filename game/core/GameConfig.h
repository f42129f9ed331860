#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/core/AudioVariablesEditor.h"
#include "game/core/CollectableVariablesEditor.h"
#include "game/core/GameConfigBase.h"
#include "game/core/GameplayVariablesEditor.h"
#include "game/core/InputVariablesEditor.h"
#include "game/core/PopupVariablesEditor.h"

// The one configuration asset: every tuning value and shared asset that no level owns.
// Readers go through GameConfig::Instance() at the moment they need a value; nothing writes it.
class GameConfig : public GameConfigBase {
    TT_TYPE(GameConfig)
public:
    const InputVariablesEditor& Input() const { return m_Input; }
    const AudioVariablesEditor& Audio() const { return m_Audio; }
    const CollectableVariablesEditor& CollectableData() const { return m_CollectableData; }
    const PopupVariablesEditor& Popup() const { return m_Popup; }
    const GameplayVariablesEditor& GamePlay() const { return m_GamePlay; }

    void Serialize(engine::Archive& a) override;

private:
    InputVariablesEditor m_Input;
    AudioVariablesEditor m_Audio;
    CollectableVariablesEditor m_CollectableData;
    PopupVariablesEditor m_Popup;
    GameplayVariablesEditor m_GamePlay;
};

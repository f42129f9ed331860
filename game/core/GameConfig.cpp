/*
 * Hands each configuration section to the archive under its own key.
 */
#include "game/core/GameConfig.h"

void GameConfig::Serialize(engine::Archive& a) {
    a("Input", m_Input);
    a("Audio", m_Audio);
    a("CollectableData", m_CollectableData);
    a("Popup", m_Popup);
    a("GamePlay", m_GamePlay);
}

TT_REGISTER_ASSET(GameConfig)

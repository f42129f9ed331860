/*
 * Announces the level's time limit on enabling and leaves content checking to LevelStartCheck.
 */
#include "game/core/Level.h"

#include "game/levels/LevelStartCheck.h"

void Level::OnEnable() { onShown.Invoke(m_PlayingTime); }

void Level::CheckContent(engine::ContentReport& report) const { GameplayLogic::Matching::LevelStartCheck::Check(*this, report); }

TT_REGISTER_COMPONENT(Level)

#include "game/core/Level.h"

void Level::OnEnable() { onShown.Invoke(m_PlayingTime); }

TT_REGISTER_COMPONENT(Level)

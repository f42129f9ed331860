#include "game/ui/Popup_LevelWin.h"

TT_REGISTER_COMPONENT(SDK::Ui::Popup_LevelWin)

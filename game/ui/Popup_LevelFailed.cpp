#include "game/ui/Popup_LevelFailed.h"

TT_REGISTER_COMPONENT(SDK::Ui::Popup_LevelFailed)

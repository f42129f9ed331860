#include "game/ui/Popup_LevelStart.h"

TT_REGISTER_COMPONENT(SDK::Ui::StartLogic::Popup_LevelStart)

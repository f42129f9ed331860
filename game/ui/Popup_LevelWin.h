#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/ui/PopupBase.h"

namespace SDK::Ui {

// The win popup, opened by a completed level. For now it follows the base protocol; its coin payout and buttons come with the result popups.
class Popup_LevelWin : public PopupBase {
    TT_TYPE(Popup_LevelWin)
};

}  // namespace SDK::Ui

#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/ui/PopupBase.h"

namespace SDK::Ui::StartLogic {

// The start screen, opened on every level load. For now it follows the base protocol; its play
// action and level strip come with the start screen itself.
class Popup_LevelStart : public PopupBase {
    TT_TYPE(Popup_LevelStart)
};

}  // namespace SDK::Ui::StartLogic

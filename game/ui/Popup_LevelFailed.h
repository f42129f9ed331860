#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/ui/PopupBase.h"

namespace SDK::Ui {

// The failure popup, opened by a lost level. For now it follows the base protocol; its restart and home buttons come with the result popups.
class Popup_LevelFailed : public PopupBase {
    TT_TYPE(Popup_LevelFailed)
};

}  // namespace SDK::Ui

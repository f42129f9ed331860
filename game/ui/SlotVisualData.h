#pragma once
#include "engine/content/Archive.h"
#include "engine/ui/Sprite.h"
#include "game/core/VisualData.h"

namespace SDK::Ui::StartLogic {

// The pictures of the level slots: the current slot's, and reached / not yet reached ones.
class SlotVisualData {
public:
    engine::ui::Sprite* FocusBackground = nullptr;
    VisualData<engine::ui::Sprite*> ButtonBackground{};

    void Serialize(engine::Archive& a) {
        a("FocusBackground", FocusBackground);
        a("ButtonBackground", ButtonBackground);
    }
};

}  // namespace SDK::Ui::StartLogic

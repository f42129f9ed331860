#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace SDK::Utilities::Shortcuts {

// The scene's place for keyboard shortcuts of recording sessions; it holds nothing in the game.
class ShortcutManager : public engine::Behaviour {
    TT_TYPE(ShortcutManager)
};

}  // namespace SDK::Utilities::Shortcuts

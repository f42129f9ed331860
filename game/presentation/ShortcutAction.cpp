/*
 * Stores a key with a callable and skips empty ones, since calling an empty std::function throws.
 */
#include "game/presentation/ShortcutAction.h"

#include <utility>

namespace SDK::Utilities::Shortcuts {

ShortcutAction::ShortcutAction(engine::Key keyCode, std::function<void()> action)
    : m_KeyCode(keyCode), m_Action(std::move(action)) {}

void ShortcutAction::DoAction() const {
    if (m_Action) m_Action();
}

}  // namespace SDK::Utilities::Shortcuts

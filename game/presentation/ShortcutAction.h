#pragma once
#include <functional>

#include "engine/platform/Input.h"

namespace SDK::Utilities::Shortcuts {

// A keyboard key paired with what it does (recording and editor tooling).
class ShortcutAction {
public:
    ShortcutAction(engine::Key keyCode, std::function<void()> action);

    engine::Key KeyCode() const { return m_KeyCode; }
    // Calls the action if there is one.
    void DoAction() const;

private:
    engine::Key m_KeyCode = engine::Key::Unknown;
    std::function<void()> m_Action;
};

}  // namespace SDK::Utilities::Shortcuts

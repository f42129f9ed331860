#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/ui/Button.h"

namespace SDK::Extensions {

// Wires click actions to buttons; a missing button or action leaves everything as it was.
class ButtonExtension {
public:
    template <class T>
    static void Set(engine::ui::Button* button, T* object, void (T::*action)()) {
        if (button && object && action) button->onClick.Add(object, action);
    }
    template <class T>
    static void Remove(engine::ui::Button* button, T* object, void (T::*action)()) {
        if (button && object && action) button->onClick.Remove(object, action);
    }
    // A free action; the token (0 when nothing was added) removes it again.
    static engine::EventToken Set(engine::ui::Button* button, std::function<void()> action) {
        if (!button || !action) return 0;
        return button->onClick.Add(std::move(action));
    }
    static void Remove(engine::ui::Button* button, engine::EventToken token) {
        if (button && token) button->onClick.Remove(token);
    }
};

}  // namespace SDK::Extensions

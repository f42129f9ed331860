#pragma once
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

namespace engine {
class Node;
namespace ui {
class Button;
}
}  // namespace engine

namespace app {

// What the built-in player sees of the screen's UI: which popup is showing, and whether one of
// its buttons can be tapped yet, the way a person waits for a panel to stop moving and fading.
class AutoplayScreen {
public:
    // Frames in a row on which a button must show in one place before it is tapped.
    static constexpr int k_SettleFrames = 3;
    // Below this opacity a panel is still fading and nobody would tap it.
    static constexpr float k_OpaqueAlpha = 0.99f;

    // The active button named `name` under `root` (parents first, siblings in order), or null.
    static engine::ui::Button* FindButton(const engine::Node* root, std::string_view name);
    // The point a finger would tap on `button` now, when it can be seen and pressed: it is
    // interactable, fully opaque, and nothing else lies on top of its centre.
    static bool VisibleTapPoint(const engine::ui::Button& button, glm::vec2& point);

    // Follows one button over frames: true once it has been tappable and still for
    // k_SettleFrames frames in a row, with the point to tap. Watching another button starts over.
    bool ReadyToTap(engine::ui::Button* button, glm::vec2& point);
    void Forget();

private:
    engine::Handle<engine::ui::Button> m_watched;
    engine::ui::UiRect m_lastRect;
    int m_stillFrames = 0;
};

}  // namespace app

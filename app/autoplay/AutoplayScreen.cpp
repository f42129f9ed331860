/*
 * Finds a popup button by name and decides when a finger may press it. FindButton gives the
 * candidate, VisibleTapPoint judges a single moment, and ReadyToTap adds memory by counting the
 * calls in which the same button stays tappable and in place. It counts calls, not time, so it is
 * meant to run once per frame.
 */
#include "app/autoplay/AutoplayScreen.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace app {

using engine::ui::Button;

Button* AutoplayScreen::FindButton(const engine::Node* root, std::string_view name) {
    if (!root || !root->ActiveInHierarchy()) return nullptr;
    Button* found = nullptr;
    const_cast<engine::Node*>(root)->VisitDepthFirst(false, [&](engine::Node& node) {
        // A node with the right name but no Button leaves `found` null, so the search goes on past
        // it.
        if (node.Name() == name) found = node.GetComponent<Button>();
        return found == nullptr;
    });
    return found;
}

bool AutoplayScreen::VisibleTapPoint(const Button& button, glm::vec2& point) {
    if (!button.IsInteractable()) return false;
    const engine::Node* node = button.GetNode();
    if (engine::ui::CanvasGroup::AlphaAt(node) < k_OpaqueAlpha) return false;
    auto* rect = node->GetComponent<engine::ui::RectTransform>();
    if (!rect) return false;
    engine::ui::UiRect screen = rect->ScreenRect();
    if (screen.width <= 0.f || screen.height <= 0.f) return false;
    glm::vec2 centre = screen.Center();
    if (engine::Platform* platform = engine::Platform::Current()) {
        glm::vec2 size = platform->ScreenSize();
        if (centre.x < 0.f || centre.y < 0.f || centre.x > size.x || centre.y > size.y) return false;
    }
    // Only what is drawn on top counts: a fade or another panel over the button hides it.
    engine::ui::Graphic* top = engine::ui::UiEventSystem::RaycastTop(centre);
    if (!top) return false;
    const engine::Node* hit = top->GetNode();
    // The topmost graphic may be the button's own label or icon, so a hit on a descendant counts
    // as the button.
    if (hit != node && !hit->IsChildOf(node)) return false;
    point = centre;
    return true;
}

bool AutoplayScreen::ReadyToTap(Button* button, glm::vec2& point) {
    if (button != m_watched.Get()) {
        m_watched = button;
        m_stillFrames = 0;
    }
    glm::vec2 centre;
    if (!button || !VisibleTapPoint(*button, centre)) {
        m_stillFrames = 0;
        return false;
    }
    auto* rect = button->GetNode()->GetComponent<engine::ui::RectTransform>();
    engine::ui::UiRect now = rect->ScreenRect();
    const float moved = std::abs(now.x - m_lastRect.x) + std::abs(now.y - m_lastRect.y) + std::abs(now.width - m_lastRect.width) +
                        std::abs(now.height - m_lastRect.height);
    m_lastRect = now;
    // The first tappable frame counts as 1 whatever m_lastRect holds, since that may belong to
    // another button. With k_SettleFrames at 3, a resting button passes on its third call; a
    // summed change of 0.5 or more in position and size starts again at 1.
    m_stillFrames = (m_stillFrames > 0 && moved < 0.5f) ? m_stillFrames + 1 : 1;
    if (m_stillFrames < k_SettleFrames) return false;
    point = centre;
    return true;
}

void AutoplayScreen::Forget() {
    m_watched = nullptr;
    m_stillFrames = 0;
}

}  // namespace app

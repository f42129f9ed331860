/*
 * Keeps a slot's state in its child nodes: IsCompleted and IsSelected read back whether the tick
 * and the highlight are active. Init puts the slot into its plain state, and Completed and
 * Selected add to that, so they must come after it. A child that was not found is skipped and the
 * other parts still work.
 */
#include "game/ui/LevelSlot.h"

#include <string>

#include "game/core/FindingChildExtension.h"

namespace SDK::Ui::StartLogic {

using Extensions::FindingChildExtension;

void LevelSlot::setRefs() {
    m_LevelDisplay.Reset(FindingChildExtension::FindDeepChild<engine::ui::Text>(GetNode(), "Display"));
    m_Background.Reset(FindingChildExtension::FindDeepChild<engine::ui::Image>(GetNode(), "Background"));
    m_Focus.Reset(FindingChildExtension::FindDeepChild<engine::ui::Image>(GetNode(), "Focus"));
    m_CompletedIcon.Reset(FindingChildExtension::FindDeepChild<engine::Node>(GetNode(), "CompletedIcon"));
}

// Slots are reused on every rebuild of the strip, so marks left by the previous build have to be
// cleared here.
void LevelSlot::Init(int level, engine::ui::Sprite* background) {
    m_Level = level;
    if (engine::Node* tick = m_CompletedIcon.Get()) tick->SetActive(false);
    if (engine::ui::Image* focus = m_Focus.Get()) focus->GetNode()->SetActive(false);
    if (engine::ui::Text* display = m_LevelDisplay.Get()) display->SetText(std::to_string(level));
    if (engine::ui::Image* image = m_Background.Get()) image->SetSprite(background);
}

void LevelSlot::Completed() {
    if (engine::Node* tick = m_CompletedIcon.Get()) tick->SetActive(true);
}

// Replaces the picture given to Init; only another Init takes the highlight away again.
void LevelSlot::Selected(engine::ui::Sprite* background) {
    if (engine::ui::Image* image = m_Background.Get()) image->SetSprite(background);
    if (engine::ui::Image* focus = m_Focus.Get()) focus->GetNode()->SetActive(true);
}

}  // namespace SDK::Ui::StartLogic

TT_REGISTER_COMPONENT(SDK::Ui::StartLogic::LevelSlot)

/*
 * Lays out the stage that holds the current level, with the slot count as the stage size.
 * References come first, because every calculation reads that count; enabling then runs the build.
 * The bar is first set one step short of the current level, and the slot of that level adds the
 * missing step, animated or at once depending on a flag in storage.
 */
#include "game/ui/LevelSlotHandler.h"

#include "engine/content/Archive.h"
#include "engine/core/Log.h"
#include "game/ui/UiChildSearch.h"
#include "game/core/GameManager.h"
#include "game/core/StorageManager.h"
#include "game/core/StringExtension.h"

namespace SDK::Ui::StartLogic {

void LevelSlotHandler::Serialize(engine::Archive& a) {
    a("m_VisualData", m_VisualData);
    a("m_Offset", m_Offset);
    a("m_FillStep", m_FillStep);
}

void LevelSlotHandler::setRefs() {
    m_Slots.clear();
    for (LevelSlot* slot : UiChildSearch::ActiveComponentsInChildren<LevelSlot>(GetNode())) m_Slots.emplace_back(slot);
    m_Slider.Reset(GetNode()->GetComponentInChildren<LevelSlider>(true));
}

void LevelSlotHandler::Init(engine::ui::Text* stageDisplay, engine::ui::ScrollRect* scrollRect) {
    m_StageDisplay.Reset(stageDisplay);
    // Reads the slot count, so setRefs must have run. Label and scroll handler must be in place
    // before the activation below, since the build uses both.
    m_ScrollRectHandler = std::make_unique<ScrollRectHandler>(scrollRect, LevelAmount());
    if (scrollRect) scrollRect->GetNode()->SetActive(true);
}

// With 10 slots, level 10 gives 10 * (9 / 10) + 1 = 1 and level 11 gives 10 * (10 / 10) + 1 = 11.
// Subtracting 1 first keeps a stage's last level in its own stage.
int LevelSlotHandler::StageStartLevel(int level) const {
    const int n = LevelAmount();
    return n > 0 ? n * ((level - 1) / n) + 1 : level;
}

// With 10 slots, level 10 gives (1 + 10) / 10 = 1 and level 11 gives (11 + 10) / 10 = 2, as
// integer division drops the rest.
int LevelSlotHandler::StageOf(int level) const {
    const int n = LevelAmount();
    return n > 0 ? (StageStartLevel(level) + n) / n : 1;
}

void LevelSlotHandler::OnEnable() { build(); }

void LevelSlotHandler::build() {
    const int n = LevelAmount();
    if (n == 0) {
        engine::Log::Warning("The level strip has no slots.");
        return;
    }
    const int current = GameManager::Instance()->CurrentLevel();
    const int first = StageStartLevel(current);
    const int position = current - first + 1;

    // With the default values, position 3 gives 0.1945 + 0.0895 = 0.284 here, and setupSlot raises
    // it to 0.3735.
    if (LevelSlider* bar = m_Slider.Get()) bar->SetValue(m_Offset + m_FillStep * static_cast<float>(position - 2), true);
    // The last slot in hierarchy order shows the stage's first level, so the strip reads upward.
    int level = first;
    // A slot that is gone still uses up its number, so the slots above it keep the right levels.
    for (int i = n - 1; i >= 0; --i)
        if (LevelSlot* slot = m_Slots[static_cast<std::size_t>(i)].Get()) level = setupSlot(*slot, level, current);
        else ++level;
    if (engine::ui::Text* label = m_StageDisplay.Get())
        label->SetText(Extensions::StringExtension::Formatted(k_StageStringFormat, StageOf(current)));
    if (m_ScrollRectHandler) m_ScrollRectHandler->SetScrollPosition(current);
}

int LevelSlotHandler::setupSlot(LevelSlot& slot, int level, int currentLevel) {
    slot.Init(level, level <= currentLevel ? m_VisualData.ButtonBackground.Active : m_VisualData.ButtonBackground.Passive);
    if (level < currentLevel) slot.Completed();
    if (level == currentLevel) {
        LevelSlider* bar = m_Slider.Get();
        // Builds on the value that build has just set, so the bar must be placed before the slots.
        const float value = (bar ? bar->CurrentValue() : 0.f) + m_FillStep;
        engine::ui::Sprite* focus = m_VisualData.FocusBackground;
        Savings::StorageManager* storage = Savings::StorageManager::Instance();
        if (storage && storage->IsFirstOpenAfterCompletion()) {
            // The fill ends later, when the slot may be gone, so the callback holds a handle and
            // checks it.
            engine::Handle<LevelSlot> target(&slot);
            if (bar) bar->SetValue(value, false, [target, focus] {
                if (target) target->Selected(focus);
            });
            else slot.Selected(focus);
            // Cleared at once, so that the fill plays only once per win.
            storage->SetOpeningState(false);
        } else {
            if (bar) bar->SetValue(value, true);
            slot.Selected(focus);
        }
    }
    return level + 1;
}

}  // namespace SDK::Ui::StartLogic

TT_REGISTER_COMPONENT(SDK::Ui::StartLogic::LevelSlotHandler)

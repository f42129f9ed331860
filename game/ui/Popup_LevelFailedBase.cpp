/*
 * Fills a failure popup's texts whenever it is enabled. The labels are found once by node name in
 * setRefs; the level and the reason then come from the game manager, and the progress from objects
 * in the scene. The reason and progress labels are hidden while they have nothing to say.
 */
#include "game/ui/Popup_LevelFailedBase.h"

#include "engine/core/Scene.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/core/StringExtension.h"
#include "game/matching/AmountDisplay.h"
#include "game/ui/GoalCard.h"

namespace SDK::Ui {

void Popup_LevelFailedBase::setRefs() {
    PopupBase::setRefs();
    m_LevelTitles.clear();
    if (engine::Node* title = Extensions::FindingChildExtension::FindDeepChild<engine::Node>(GetNode(), "Title"))
        for (engine::ui::Text* text : title->GetComponentsInChildren<engine::ui::Text>(true)) m_LevelTitles.emplace_back(text);
    // Optional: a failure popup without the line simply shows no reason.
    m_Reason.Reset();
    m_Progress.Reset();
    // Inactive labels must be included, because OnEnable deactivates these two when their text is
    // empty. If several share a name, the last one found is kept.
    for (engine::ui::Text* text : GetNode()->GetComponentsInChildren<engine::ui::Text>(true)) {
        if (text->GetNode()->Name() == "Reason") m_Reason.Reset(text);
        if (text->GetNode()->Name() == "Progress") m_Progress.Reset(text);
    }
}

std::string Popup_LevelFailedBase::progressLine() const {
    engine::Scene* scene = GetNode()->GetScene();
    if (!scene) return std::string();
    const auto counters = scene->FindAll<GameplayLogic::Matching::AmountDisplay>(true);
    const auto cards = scene->FindAll<HUD::GoalCard>(true);
    // Both a counter and a goal card are needed: the first card words the line from the first
    // counter's amounts. An empty result makes OnEnable hide the label.
    if (counters.empty() || cards.empty()) return std::string();
    return cards.front()->ProgressText(counters.front()->CurrentAmount(), counters.front()->NeededAmount());
}

void Popup_LevelFailedBase::OnEnable() {
    const int level = m_GameManager()->CurrentLevel();
    for (auto& title : m_LevelTitles)
        if (title) title->SetText(Extensions::StringExtension::Formatted(k_LevelStringFormat, level));
    if (engine::ui::Text* reason = m_Reason.Get()) {
        const std::string& why = m_GameManager()->FailReason();
        reason->SetText(why);
        // Set in both directions, so a label hidden by an earlier failure without a reason comes
        // back when there is one.
        reason->GetNode()->SetActive(!why.empty());
    }
    if (engine::ui::Text* progress = m_Progress.Get()) {
        const std::string line = progressLine();
        progress->SetText(line);
        progress->GetNode()->SetActive(!line.empty());
    }
}

}  // namespace SDK::Ui

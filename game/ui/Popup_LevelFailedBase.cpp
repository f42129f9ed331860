#include "game/ui/Popup_LevelFailedBase.h"

#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/core/StringExtension.h"

namespace SDK::Ui {

void Popup_LevelFailedBase::setRefs() {
    PopupBase::setRefs();
    m_LevelTitles.clear();
    if (engine::Node* title = Extensions::FindingChildExtension::FindDeepChild<engine::Node>(GetNode(), "Title"))
        for (engine::ui::Text* text : title->GetComponentsInChildren<engine::ui::Text>(true)) m_LevelTitles.emplace_back(text);
    // Optional: a failure popup without the line simply shows no reason.
    m_Reason.Reset();
    for (engine::ui::Text* text : GetNode()->GetComponentsInChildren<engine::ui::Text>(true))
        if (text->GetNode()->Name() == "Reason") m_Reason.Reset(text);
}

void Popup_LevelFailedBase::OnEnable() {
    const int level = m_GameManager()->CurrentLevel();
    for (auto& title : m_LevelTitles)
        if (title) title->SetText(Extensions::StringExtension::Formatted(k_LevelStringFormat, level));
    if (engine::ui::Text* reason = m_Reason.Get()) {
        const std::string& why = m_GameManager()->FailReason();
        reason->SetText(why);
        reason->GetNode()->SetActive(!why.empty());
    }
}

}  // namespace SDK::Ui

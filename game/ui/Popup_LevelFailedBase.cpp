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
}

void Popup_LevelFailedBase::OnEnable() {
    const int level = m_GameManager()->CurrentLevel();
    for (auto& title : m_LevelTitles)
        if (title) title->SetText(Extensions::StringExtension::Formatted(k_LevelStringFormat, level));
}

}  // namespace SDK::Ui

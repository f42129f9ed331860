#pragma once
#include <vector>

#include "engine/ui/Text.h"
#include "game/ui/PopupBase.h"

namespace SDK::Ui {

// What both failure popups share: the titles under "Title" name the failed level on every opening.
class Popup_LevelFailedBase : public PopupBase {
public:
    static constexpr const char* k_LevelStringFormat = "Level {0} \n FAILED";

    void setRefs() override;
    void OnEnable() override;

    const std::vector<engine::Handle<engine::ui::Text>>& LevelTitles() const { return m_LevelTitles; }
    // The line under the title saying why the level was lost; hidden when no reason was given.
    engine::ui::Text* Reason() const { return m_Reason.Get(); }
    // The line under the reason saying how far play got ("3/5 boxes"); hidden when unknown.
    engine::ui::Text* Progress() const { return m_Progress.Get(); }

protected:
    std::vector<engine::Handle<engine::ui::Text>> m_LevelTitles;
    engine::Handle<engine::ui::Text> m_Reason;
    engine::Handle<engine::ui::Text> m_Progress;

private:
    // The HUD counter's numbers in the words of the level's goal; empty without either.
    std::string progressLine() const;
};

}  // namespace SDK::Ui

#pragma once
#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/RewardButtonHandler.h"
#include "game/ui/RewardItem.h"

namespace SDK::Ui::StartLogic {

// The stage reward panel: pays its reward items into their wallets once per stage, optionally
// doubled by a rewarded advert, and remembers the stage it paid under "TakenStage".
class StageCompletionPopup : public engine::Behaviour {
    TT_TYPE(StageCompletionPopup)
public:
    engine::Event<> onHidden;

    void Serialize(engine::Archive& a) override;
    // "Text_Stage", the active reward items, the first canvas group and the button pair.
    void setRefs() override;
    void Awake() override;
    void OnEnable() override;

    // Shows the panel for `stage` unless that stage's reward was already taken.
    void TryToOpen(int stage);
    bool IsShown() const { return GetNode()->ActiveInHierarchy(); }

    int CurrentStage() const { return m_CurrentStage; }
    int Multiplier() const { return m_Multiplier; }
    RewardButtonHandler* ButtonHandler() const { return m_RewardButtonHandler.Get(); }
    engine::ui::CanvasGroup* Group() const { return m_CanvasGroup.Get(); }
    engine::ui::Text* StageDisplay() const { return m_StageDisplay.Get(); }
    const std::vector<engine::Handle<RewardItem>>& RewardItems() const { return m_RewardItems; }

    static constexpr float k_FadeTime = 0.5f;

private:
    void onClaim();
    void tryToMultiply();
    void multiplyReward();
    void onEarned();
    void hide();

    engine::Handle<engine::ui::Text> m_StageDisplay;
    std::vector<engine::Handle<RewardItem>> m_RewardItems;
    engine::Handle<engine::ui::CanvasGroup> m_CanvasGroup;
    engine::Handle<RewardButtonHandler> m_RewardButtonHandler;
    int m_CurrentStage = 0;
    int m_Multiplier = 0;
    std::string m_SaveId = "TakenStage";
};

}  // namespace SDK::Ui::StartLogic

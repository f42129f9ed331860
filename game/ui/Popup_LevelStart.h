#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/LevelSlotHandler.h"
#include "game/ui/PopupBase.h"
#include "game/ui/StageCompletionPopup.h"

namespace SDK::Ui::StartLogic {

// The start screen, opened on every level load: the level strip of the current stage and the
// play button. After a restart it stays closed and starts the level by itself a moment later.
class Popup_LevelStart : public PopupBase {
    TT_TYPE(Popup_LevelStart)
public:
    // The play button's label names the level it starts.
    static constexpr const char* k_PlayLabelFormat = "\uf04b  PLAY {0}";
    static constexpr float k_SkipDelay = 0.1f;

    // The base's references, then "ButtonPlay", "StageDisplay", the scroll view, the strip and
    // the stage reward panel.
    void setRefs() override;
    void Awake() override;
    void OnDisable() override;
    void Open() override;

    engine::ui::Button* ButtonPlay() const { return m_ButtonPlay.Get(); }
    engine::ui::Text* StageDisplay() const { return m_StageDisplay.Get(); }
    engine::ui::ScrollRect* ScrollRect() const { return m_ScrollRect.Get(); }
    LevelSlotHandler* SlotHandler() const { return m_SlotHandler.Get(); }
    StageCompletionPopup* StagePopup() const { return m_StageCompletionPopup.Get(); }

private:
    void startGame();
    // Offers the reward of the stage just finished when the player stands on a stage's first level.
    void offerStageReward();
    void setVisualState(int alpha);

    engine::Handle<engine::ui::Button> m_ButtonPlay;
    engine::Handle<engine::ui::Text> m_StageDisplay;
    engine::Handle<engine::ui::ScrollRect> m_ScrollRect;
    engine::Handle<LevelSlotHandler> m_SlotHandler;
    engine::Handle<StageCompletionPopup> m_StageCompletionPopup;
};

}  // namespace SDK::Ui::StartLogic

#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "game/ui/LevelFailedTimer.h"
#include "game/ui/Popup_LevelFailedBase.h"

namespace SDK::Ui {

// A failure popup that offers to continue the level for five seconds; when the countdown runs
// out or the player declines, the plain failure popup takes over.
class Popup_LevelFailedWithContinue : public Popup_LevelFailedBase {
    TT_TYPE(Popup_LevelFailedWithContinue)
public:
    // The base's references, then "Button_Continue", "Button_NoThanks" and the first timer below.
    void setRefs() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Close(bool closeInstantly = false) override;
    // Back gives up, as no-thanks does.
    bool OnBackKey() override {
        giveUp();
        return true;
    }

    engine::ui::Button* ButtonContinue() const { return m_ButtonContinue.Get(); }
    engine::ui::Button* ButtonNoThanks() const { return m_ButtonNoThanks.Get(); }
    LevelFailedTimer* Timer() const { return m_LevelFailedTimer.Get(); }

protected:
    void onEndOpeningAnimation() override;

private:
    void setInteractable(bool value);
    void onContinue();
    void giveUp();

    engine::Handle<engine::ui::Button> m_ButtonContinue;
    engine::Handle<engine::ui::Button> m_ButtonNoThanks;
    engine::Handle<LevelFailedTimer> m_LevelFailedTimer;
    engine::TweenHandle m_PunchTween;
};

}  // namespace SDK::Ui

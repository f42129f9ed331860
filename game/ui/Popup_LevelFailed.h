#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "game/ui/Popup_LevelFailedBase.h"

namespace SDK::Ui {

// The failure popup opened by a lost level: restart goes straight back into the level, home
// returns to its start screen. Its buttons wake up when the opening fade has ended.
class Popup_LevelFailed : public Popup_LevelFailedBase {
    TT_TYPE(Popup_LevelFailed)
public:
    // The base's references, then "Button_TapToRestart" and "Button_TapToGoHome".
    void setRefs() override;
    void Awake() override;
    void OnDisable() override;
    // Back leaves for the start screen, as home does.
    bool OnBackKey() override {
        home();
        return true;
    }

    engine::ui::Button* TapToRestart() const { return m_TapToRestart.Get(); }
    engine::ui::Button* TapToGoHome() const { return m_TapToGoHome.Get(); }

protected:
    void onEndOpeningAnimation() override;

private:
    void setInteractable(bool value);
    void restart();
    void home();
    // Both buttons end here: disarmed, and the level (re)loads under the black fade.
    void leave();

    engine::Handle<engine::ui::Button> m_TapToRestart;
    engine::Handle<engine::ui::Button> m_TapToGoHome;
    engine::TweenHandle m_PunchTween;
};

}  // namespace SDK::Ui

#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/ui/PopupBase.h"

namespace SDK::Ui {

// The way out of a level at any time: the game stands still (time scale 0) while it is shown;
// resume plays on, restart reloads the level straight into play, home returns to its start screen.
class Popup_Pause : public PopupBase {
    TT_TYPE(Popup_Pause)
public:
    // The base's references, then "Button_Resume", "Button_Restart" and "Button_Home".
    void setRefs() override;
    void Awake() override;
    void OnDisable() override;

    void Open() override;
    // Back resumes, as the resume button does.
    bool OnBackKey() override;

    engine::ui::Button* ButtonResume() const { return m_ButtonResume.Get(); }
    engine::ui::Button* ButtonRestart() const { return m_ButtonRestart.Get(); }
    engine::ui::Button* ButtonHome() const { return m_ButtonHome.Get(); }
    bool IsPausing() const { return m_IsPausing; }

protected:
    bool fadesInRealTime() const override { return true; }
    void onEndClosingAnimation() override;

private:
    void resume();
    void restart();
    void home();
    // The time scale from before the pause comes back; nothing when the game is not paused here.
    void restoreTime();

    engine::Handle<engine::ui::Button> m_ButtonResume;
    engine::Handle<engine::ui::Button> m_ButtonRestart;
    engine::Handle<engine::ui::Button> m_ButtonHome;
    bool m_IsPausing = false;
    float m_TimeScaleBefore = 1.f;
};

}  // namespace SDK::Ui

/*
 * Freezes the game with a global time scale of 0 and gives the earlier scale back on leaving.
 * m_IsPausing records that this popup holds the pause, so restoreTime can be called from several
 * places and only the first call after an opening acts. Resume keeps the game frozen until the
 * closing animation ends; restart and home release it before they reload the level.
 */
#include "game/ui/Popup_Pause.h"

#include "engine/core/Time.h"
#include "game/core/ButtonExtension.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"

namespace SDK::Ui {

using Extensions::FindingChildExtension;

void Popup_Pause::setRefs() {
    PopupBase::setRefs();
    m_ButtonResume.Reset(FindingChildExtension::FindDeepChild<engine::ui::Button>(GetNode(), "Button_Resume"));
    m_ButtonRestart.Reset(FindingChildExtension::FindDeepChild<engine::ui::Button>(GetNode(), "Button_Restart"));
    m_ButtonHome.Reset(FindingChildExtension::FindDeepChild<engine::ui::Button>(GetNode(), "Button_Home"));
}

void Popup_Pause::Awake() {
    Extensions::ButtonExtension::Set(m_ButtonResume.Get(), this, &Popup_Pause::resume);
    Extensions::ButtonExtension::Set(m_ButtonRestart.Get(), this, &Popup_Pause::restart);
    Extensions::ButtonExtension::Set(m_ButtonHome.Get(), this, &Popup_Pause::home);
}

void Popup_Pause::OnDisable() { restoreTime(); }

void Popup_Pause::Open() {
    if (GetNode()->ActiveInHierarchy()) return;
    // The scale is saved only when no pause is held; reading it again during one would store 0 and
    // lose the real value.
    if (!m_IsPausing) {
        m_TimeScaleBefore = engine::Time::TimeScale();
        m_IsPausing = true;
    }
    engine::Time::SetTimeScale(0.f);
    PopupBase::Open();
}

bool Popup_Pause::OnBackKey() {
    resume();
    return true;
}

void Popup_Pause::onEndClosingAnimation() { restoreTime(); }

void Popup_Pause::restoreTime() {
    if (!m_IsPausing) return;
    m_IsPausing = false;
    // A saved 0.5 comes back as 0.5, but a saved 0 becomes 1, since restoring it would leave the
    // game frozen.
    engine::Time::SetTimeScale(m_TimeScaleBefore > 0.f ? m_TimeScaleBefore : 1.f);
}

void Popup_Pause::resume() {
    if (!actOnce()) return;
    Close(false);
}

void Popup_Pause::restart() {
    if (!actOnce()) return;
    // The black fade follows game time, so the game runs again before it starts.
    restoreTime();
    // Set before loading, because Popup_LevelStart::Open reads it to skip the start screen.
    m_GameManager()->SkipStartMenu = true;
    m_GameManager()->LoadLevel();
}

void Popup_Pause::home() {
    if (!actOnce()) return;
    restoreTime();
    m_GameManager()->LoadLevel();
}

}  // namespace SDK::Ui

TT_REGISTER_COMPONENT(SDK::Ui::Popup_Pause)

/*
 * Offers two ways out of a lost level, both of which reload it; restart also sets SkipStartMenu
 * beforehand. The buttons are armed when the opening fade ends and disarmed on leaving or
 * disabling. Both buttons and the back key pass through actOnce, so only the first of them takes
 * effect per opening.
 */
#include "game/ui/Popup_LevelFailed.h"

#include "engine/tween/NodeTweens.h"
#include "game/core/AdsManager.h"
#include "game/core/ButtonExtension.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"

namespace SDK::Ui {

using Extensions::FindingChildExtension;

void Popup_LevelFailed::setRefs() {
    Popup_LevelFailedBase::setRefs();
    m_TapToRestart.Reset(FindingChildExtension::FindDeepChild<engine::ui::Button>(GetNode(), "Button_TapToRestart"));
    m_TapToGoHome.Reset(FindingChildExtension::FindDeepChild<engine::ui::Button>(GetNode(), "Button_TapToGoHome"));
}

void Popup_LevelFailed::Awake() {
    Extensions::ButtonExtension::Set(m_TapToRestart.Get(), this, &Popup_LevelFailed::restart);
    Extensions::ButtonExtension::Set(m_TapToGoHome.Get(), this, &Popup_LevelFailed::home);
}

void Popup_LevelFailed::OnDisable() { setInteractable(false); }

void Popup_LevelFailed::onEndOpeningAnimation() {
    setInteractable(true);
    // An interstitial would be offered here; the answer changes nothing.
    if (AdsManager* ads = m_AdsManager()) ads->TryToShowInterstitial();
}

// Both buttons are switched before the early return; the punch animation belongs to the restart
// button alone.
void Popup_LevelFailed::setInteractable(bool value) {
    engine::ui::Button* restartButton = m_TapToRestart.Get();
    if (restartButton) restartButton->SetInteractable(value);
    if (engine::ui::Button* homeButton = m_TapToGoHome.Get()) homeButton->SetInteractable(value);
    if (!restartButton) return;
    m_PunchTween.Reset();
    engine::Tweens::Kill(restartButton->GetNode());
    // A punch killed halfway can leave the node off scale, and the next one would then start from
    // that size.
    restartButton->GetNode()->SetLocalScale(glm::vec3(1.f));
    if (value) m_PunchTween = engine::Tweens::PunchScale(restartButton->GetNode(), glm::vec3(0.05f), 1.5f, 1, 1.f).SetLoops(-1);
}

void Popup_LevelFailed::restart() {
    if (!actOnce()) return;
    // Has to be set before leave, which starts the load.
    m_GameManager()->SkipStartMenu = true;
    leave();
}

void Popup_LevelFailed::home() {
    // The back key can arrive while the popup still fades in. The acted flag then keeps the base
    // from calling the opening hook, so the buttons stay disarmed.
    if (!actOnce()) return;
    leave();
}

void Popup_LevelFailed::leave() {
    setInteractable(false);
    m_GameManager()->LoadLevel();
}

}  // namespace SDK::Ui

TT_REGISTER_COMPONENT(SDK::Ui::Popup_LevelFailed)

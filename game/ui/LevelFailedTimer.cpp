/*
 * Runs a countdown routine beside a linear fill tween of the same length and raises an event when
 * the routine reaches its end. Enabling only writes the starting number; counting begins with
 * StartTimer. Disabling and StopTimer share one reset, which ends routine and tween without
 * raising the event.
 */
#include "game/ui/LevelFailedTimer.h"

#include <string>

#include "engine/content/Archive.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/UiTweens.h"
#include "game/core/FindingChildExtension.h"

namespace SDK::Ui {

void LevelFailedTimer::Serialize(engine::Archive& a) { a("m_Seconds", m_Seconds); }

void LevelFailedTimer::setRefs() {
    m_FadeBackground.Reset(Extensions::FindingChildExtension::FindDeepChild<engine::ui::Image>(GetNode(), "Fade"));
    m_Display.Reset(GetNode()->GetComponentInChildren<engine::ui::Text>(true));
}

void LevelFailedTimer::OnEnable() { show(m_Seconds); }

void LevelFailedTimer::OnDisable() { reset(); }

void LevelFailedTimer::StartTimer() {
    // A countdown still in progress is dropped first, so two routines never write to the same
    // label.
    reset();
    if (engine::ui::Image* fade = m_FadeBackground.Get()) {
        fade->SetFillAmount(0.f);
        m_FadingTween = engine::ui::UiTweens::TweenFillAmount(fade, 1.f, static_cast<float>(m_Seconds)).SetEase(engine::Ease::Linear);
    }
    m_Coroutine = true;
    StartRoutine(countdown(m_Seconds));
}

void LevelFailedTimer::StopTimer() { reset(); }

void LevelFailedTimer::reset() {
    if (m_Coroutine) {
        StopAllRoutines();
        m_Coroutine = false;
    }
    m_FadingTween.Kill();
    m_FadingTween.Reset();
    if (engine::ui::Image* fade = m_FadeBackground.Get()) fade->SetFillAmount(0.f);
}

void LevelFailedTimer::show(int seconds) {
    if (engine::ui::Text* display = m_Display.Get()) display->SetText(std::to_string(seconds));
}

engine::Routine LevelFailedTimer::countdown(int seconds) {
    int n = seconds;
    // Starting from 5, the punch plays six times, for 5 down to 0, and the event follows after 5 x
    // 1 + 0.5 = 5.5 seconds. A start of 0 or less leaves in the first pass.
    while (true) {
        if (engine::ui::Text* display = m_Display.Get())
            engine::Tweens::PunchScale(display->GetNode(), {0.025f, 0.025f, 0.f}, 0.5f, 2, 1.f);
        if (n <= 0) break;
        co_await m_Delay;
        --n;
        show(n);
    }
    co_await m_SmallDelay;
    // Cleared before the event, so a listener sees IsRunning as false and may call StartTimer
    // without its new flag being overwritten.
    m_Coroutine = false;
    onTimeRunOut.Invoke();
}

}  // namespace SDK::Ui

TT_REGISTER_COMPONENT(SDK::Ui::LevelFailedTimer)

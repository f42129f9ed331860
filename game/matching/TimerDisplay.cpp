/*
 * Runs the level countdown and writes it to the label. Level::onShown arms it through updateTimer;
 * Update then calls process while the visual is active, and stop ends the run and raises
 * onTimeRunOut.
 */
#include "game/matching/TimerDisplay.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/core/Level.h"
#include "game/core/StringExtension.h"

namespace GameplayLogic::Matching {

void TimerDisplay::OnEnable() {
    LevelDisplayBase::OnEnable();
    Level::onShown.Add(this, &TimerDisplay::updateTimer);
}

void TimerDisplay::OnDisable() {
    LevelDisplayBase::OnDisable();
    Level::onShown.Remove(this, &TimerDisplay::updateTimer);
}

void TimerDisplay::Update() {
    engine::Node* visual = m_Visual.Get();
    if (visual && visual->ActiveInHierarchy()) process();
}

void TimerDisplay::updateTimer(float time) {
    if (engine::ui::Text* label = m_TextDisplay.Get()) label->SetColor({1.f, 1.f, 1.f, 1.f});
    // No real seconds value equals -1, so the first displayTime after arming writes the label.
    m_LastSecondsTime = -1.f;
    m_TimeRemaining = time;
    m_IsStoped = false;
    m_NeedToShow = time > 0.f;
}

void TimerDisplay::process() {
    if (m_IsStoped) return;
    if (m_TimeRemaining > 0.f) {
        m_TimeRemaining -= engine::Time::DeltaTime();
        // The frame that crosses zero only updates the label; stop follows on the next processed
        // frame. From 0.01 s, a 0.016 s frame leaves -0.006, shown as 00:00.
        displayTime(m_TimeRemaining);
    } else {
        stop();
    }
}

void TimerDisplay::stop() {
    m_IsStoped = true;
    m_TimeRemaining = 0.f;
    onTimeRunOut.Invoke();
}

void TimerDisplay::displayTime(float time) {
    // The label rounds up: 4.2 s left reads 00:05, and the last frame before the end 00:00.
    const float shown = time + 1.f;
    // With 64.2 s left, shown is 65.2, giving 5 seconds and 1 minute: 01:05.
    const float seconds = std::floor(std::fmod(shown, 60.f));
    if (seconds == m_LastSecondsTime) return;
    const float minutes = std::floor(shown / 60.f);
    updateTime(static_cast<int>(minutes), static_cast<int>(seconds));
}

void TimerDisplay::updateTime(int minutes, int seconds) {
    engine::ui::Text* label = m_TextDisplay.Get();
    // The label first reads 10 when less than 10 s remain, hence the bound of 11. White returns
    // only in updateTimer.
    if (minutes == 0 && seconds < 11 && label) label->SetColor(m_RedColor);
    m_LastSecondsTime = static_cast<float>(seconds);
    if (label) label->SetText(SDK::Extensions::StringExtension::Formatted(k_TimeFormat, minutes, seconds));
}

}  // namespace GameplayLogic::Matching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::TimerDisplay)

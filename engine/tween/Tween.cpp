/*
 * Keeps a tween's clock and turns it into rendered progress. Advance adds the frame's delta and
 * passes the position to Goto, which waits out the delay, captures the start once, finds the round
 * and its progress, and renders. Kill stops the tween, optionally rendering its end first. The
 * started, completed and killed flags tie these together, and callbacks may change them midway.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Frame deltas are floats; this much slack lets 60 frames of 1/60 s finish a 1 s tween.
constexpr double kTimeSlack = 1e-5;
}  // namespace

Tween::Tween(float duration) { setDuration(duration); }

// Negative, infinite and NaN values all become 0, which later code treats as an instant tween.
void Tween::setDuration(float seconds) { m_duration = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f; }

void Tween::SetDelay(float seconds) { m_delay = std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f; }

void Tween::SetLoops(int count, LoopType type) {
    // Leaves m_loops at -1 for endless or at 1 and above; a count of 0 plays once.
    m_loops = count < 0 ? -1 : std::max(1, count);
    m_loopType = type;
}

void Tween::SetTarget(Object* target) {
    m_target.Reset(target);
    m_hasTarget = target != nullptr;
}

float Tween::FullDuration() const {
    if (m_loops < 0) return std::numeric_limits<float>::infinity();
    return m_delay + m_duration * static_cast<float>(m_loops);
}

int Tween::CompletedLoops() const {
    if (!m_started) return 0;
    if (m_duration <= 0.f) return m_loops < 0 ? 1 : m_loops;
    double local = std::max(0.0, m_position - m_delay);
    // With delay 1 and duration 2, position 5 leaves 4 seconds of play, so 2 rounds.
    int rounds = static_cast<int>(std::floor((local + kTimeSlack) / m_duration));
    return m_loops < 0 ? rounds : std::min(rounds, m_loops);
}

Object* Tween::Target() const {
    Object* o = m_target.Get();
    return (o && !o->IsDestroyRequested()) ? o : nullptr;
}

bool Tween::TargetLost() const { return m_hasTarget && Target() == nullptr; }

void Tween::fireCopy(const std::function<void()>& fn) {
    if (!fn) return;
    // Running a copy lets the callback replace or clear the stored function while it executes.
    auto copy = fn;
    copy();
}

void Tween::renderEnd() {
    // The end of the last round; an endless tween ends the round it is in.
    int loop = m_loops < 0 ? CompletedLoops() : m_loops - 1;
    // Yoyo plays odd rounds backwards, so two loops end in round 1 at progress 0, back at the
    // start value.
    bool backwards = m_loopType == LoopType::Yoyo && (loop % 2) == 1;
    render(backwards ? 0.f : 1.f, loop);
}

void Tween::Kill(bool complete) {
    if (m_killed || m_completed) {
        m_killed = true;
        return;
    }
    // A lost target must not be written to, so completing is skipped too.
    if (!complete || TargetLost()) {
        m_killed = true;
        return;
    }
    // Marked complete first, so that a callback killing it again does not render twice.
    m_completed = true;
    // Rendering the end needs a captured start, even if the delay never ran out. The start
    // callback is not fired here.
    if (!m_started) {
        m_started = true;
        captureStart();
    }
    renderEnd();
    m_killed = true;
    if (m_onUpdate) m_onUpdate();
    fireCopy(m_onComplete);
}

bool Tween::Advance(float scaledDelta, float unscaledDelta) {
    if (m_killed || m_completed) return false;
    if (TargetLost()) {
        m_killed = true;
        return false;
    }
    // Still reports the tween as alive, so pausing does not end it.
    if (m_paused) return true;
    Goto(m_position + (m_ignoreTimeScale ? unscaledDelta : scaledDelta), true);
    return !(m_killed || m_completed);
}

void Tween::Goto(double position, bool forward) {
    if (m_killed) return;
    if (TargetLost()) {
        m_killed = true;
        return;
    }
    m_position = std::max(0.0, position);
    if (!m_started) {
        if (m_position + kTimeSlack < m_delay) return;
        m_started = true;
        captureStart();
        fireCopy(m_onStart);
        // The start callback may have killed the tween.
        if (m_killed) return;
    }
    double local = std::max(0.0, m_position - m_delay);
    bool finished = false;
    int loop = 0;
    double t = 1.0;
    if (m_duration <= 0.f) {
        finished = m_loops >= 0;
        loop = m_loops > 0 ? m_loops - 1 : 0;
    } else if (m_loops >= 0 && local + kTimeSlack >= static_cast<double>(m_duration) * m_loops) {
        finished = true;
        loop = m_loops - 1;
    } else {
        // With 2.5 seconds played and a duration of 1, loop is 2 and t is 0.5.
        double rounds = local / m_duration;
        loop = static_cast<int>(std::floor(rounds));
        t = rounds - loop;
    }
    bool backwards = m_loopType == LoopType::Yoyo && (loop % 2) == 1;
    float progress = static_cast<float>(backwards ? 1.0 - t : t);
    render(EvaluateEase(m_ease, progress), loop);
    if (m_killed) return;
    if (m_onUpdate) m_onUpdate();
    // Completion fires once, and only going forward; moving back before the end clears the flag,
    // so it can fire again.
    if (forward && finished && !m_completed) {
        m_completed = true;
        fireCopy(m_onComplete);
    } else if (!forward && !finished) {
        m_completed = false;
    }
}

}  // namespace engine

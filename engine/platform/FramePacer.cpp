#include "engine/platform/FramePacer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

FramePacer::FramePacer(Mode mode, Clock now) : m_mode(mode), m_now(std::move(now)) {}

bool FramePacer::AnimationFrame(const Step& step) { return m_mode == Mode::RealTime ? realTime(step) : asFastAsBudget(step); }

bool FramePacer::realTime(const Step& step) {
    const double start = m_now();
    double gap = m_lastFrame ? start - *m_lastFrame : kFixedStepSeconds;
    m_lastFrame = start;
    gap = std::clamp(gap, 0.0, kMaxCatchUpSeconds);
    const int count = std::max(1, static_cast<int>(std::ceil(gap / kMaxStepSeconds - 1e-9)));
    const float delta = static_cast<float>(gap / count);
    for (int i = 0; i < count; ++i) {
        // Over budget, the frame still in hand is the drawn one and the rest of the gap is dropped.
        const bool last = i == count - 1 || m_now() - start >= kCatchUpBudgetSeconds;
        if (!step(delta, last)) return false;
        if (last) break;
    }
    return true;
}

bool FramePacer::asFastAsBudget(const Step& step) {
    const double start = m_now();
    // Never behind real time: the wall time since the last animation frame is played at least.
    const double owed = m_lastFrame ? std::clamp(start - *m_lastFrame, 0.0, kMaxCatchUpSeconds) : 0.0;
    m_lastFrame = start;
    const auto fixed = static_cast<float>(kFixedStepSeconds);
    bool undrawn = false;
    for (int i = 0; i < kMaxStepsPerFrame - 1; ++i) {
        const double before = m_now();
        const bool behind = (i + 1) * kFixedStepSeconds < owed - 1e-9;
        if (!behind && before - start + m_stepCost >= kFastBudgetSeconds) break;
        if (!step(fixed, false)) return false;
        m_stepCost = m_now() - before;
        undrawn = true;
    }
    const double before = m_now();
    if (!step(fixed, true)) return false;
    // With no undrawn frame played (one dear frame, a level load, set the estimate too high),
    // the drawn one's cost is the estimate, so the budget is used again once frames are cheap.
    if (!undrawn) m_stepCost = m_now() - before;
    return true;
}

}  // namespace engine

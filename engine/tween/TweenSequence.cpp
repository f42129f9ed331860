#include "engine/tween/TweenSequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

TweenSequence::TweenSequence() { SetEase(Ease::Linear); }

bool TweenSequence::adopt(const std::shared_ptr<Tween>& tween) {
    if (!tween) {
        Log::Warning("A sequence was given no tween; the step is skipped.");
        return false;
    }
    if (tween.get() == this || tween->m_parent || tween->IsStarted() || tween->IsKilled()) {
        Log::Warning("A tween that already runs cannot be put into a sequence; the step is skipped.");
        return false;
    }
    if (tween->Loops() < 0) {
        Log::Warning("An endless tween cannot be put into a sequence; it plays once.");
        tween->SetLoops(1, tween->GetLoopType());
    }
    if (m_rendered) Log::Warning("A sequence that already plays was changed; the new step may be skipped.");
    tween->m_parent = this;
    return true;
}

void TweenSequence::place(double start, std::shared_ptr<Tween> tween) {
    double end = start + tween->FullDuration();
    m_lastStart = start;
    // Kept sorted by start so that a forward move renders earlier steps first.
    auto at = std::upper_bound(m_elements.begin(), m_elements.end(), start,
                               [](double s, const Element& e) { return s < e.start; });
    m_elements.insert(at, Element{std::move(tween), start, end});
    setDuration(std::max(Duration(), static_cast<float>(end)));
}

void TweenSequence::Append(std::shared_ptr<Tween> tween) {
    if (adopt(tween)) place(Duration(), std::move(tween));
}

void TweenSequence::Join(std::shared_ptr<Tween> tween) {
    if (adopt(tween)) place(m_lastStart, std::move(tween));
}

void TweenSequence::Insert(float time, std::shared_ptr<Tween> tween) {
    if (adopt(tween)) place(std::max(0.f, time), std::move(tween));
}

void TweenSequence::AppendInterval(float seconds) {
    if (seconds > 0.f) setDuration(Duration() + seconds);
}

void TweenSequence::PrependInterval(float seconds) {
    if (seconds <= 0.f) return;
    for (auto& e : m_elements) {
        e.start += seconds;
        e.end += seconds;
    }
    m_lastStart += seconds;
    setDuration(Duration() + seconds);
}

void TweenSequence::AppendCallback(std::function<void()> fn) {
    InsertCallback(Duration(), std::move(fn));
}

void TweenSequence::InsertCallback(float time, std::function<void()> fn) {
    // A callback is a zero-length step whose completion is the call.
    auto call = std::make_shared<Tween>(0.f);
    call->OnComplete(std::move(fn));
    call->m_parent = this;
    double start = std::max(0.f, time);
    auto at = std::upper_bound(m_elements.begin(), m_elements.end(), start,
                               [](double s, const Element& e) { return s < e.start; });
    m_elements.insert(at, Element{std::move(call), start, start});
    setDuration(std::max(Duration(), static_cast<float>(start)));
}

void TweenSequence::resetCompletions() {
    for (auto& e : m_elements) e.tween->ResetCompletion();
}

void TweenSequence::moveTo(double time) {
    double from = m_time;
    m_time = time;
    bool forward = time >= from;
    double lo = std::min(from, time);
    double hi = std::max(from, time);
    auto visit = [&](Element& e) {
        if (e.tween->IsKilled()) return;
        if (hi < e.start || lo > e.end) return;  // the move does not pass through this step
        e.tween->Goto(std::clamp(time - e.start, 0.0, e.end - e.start), forward);
    };
    // Elements may be killed by callbacks but never removed while the timeline moves.
    if (forward) {
        for (std::size_t i = 0; i < m_elements.size() && !IsKilled(); ++i) visit(m_elements[i]);
    } else {
        for (std::size_t i = m_elements.size(); i-- > 0 && !IsKilled();) visit(m_elements[i]);
    }
}

void TweenSequence::render(float eased, int loop) {
    double length = Duration();
    double target = length * eased;
    if (!m_rendered) {
        // Even a first frame that lands in a later round plays the rounds before it.
        m_rendered = true;
        m_loop = 0;
        m_time = 0.0;
    }
    // A callback that kills the sequence stops the timeline where it is.
    while (m_loop < loop && !IsKilled()) {
        // Finish the round that ended (its last steps and callbacks), then turn around.
        bool wasBackwards = GetLoopType() == LoopType::Yoyo && (m_loop % 2) == 1;
        moveTo(wasBackwards ? 0.0 : length);
        resetCompletions();
        if (GetLoopType() != LoopType::Yoyo) moveTo(0.0);
        ++m_loop;
    }
    if (!IsKilled()) moveTo(target);
}

}  // namespace engine

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/content/Enum.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

// How a looping tween starts its next round: from the start again, backwards, or onwards
// from where the last round ended.
enum class LoopType { Restart, Yoyo, Incremental };

class TweenSequence;

// A timed animation: delay, duration, ease, loops, callbacks and a weak target. The base class
// renders nothing and so also serves as a delayed call; value tweens and sequences derive.
// Tweens are owned by the TweenManager (or by the sequence they were put into) and reached
// through weak handles.
class Tween {
public:
    Tween() = default;
    explicit Tween(float duration);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- options ------------------------------------------------------------------------
    void SetEase(Ease ease) { m_ease = ease; }
    void SetDelay(float seconds);
    // `count` rounds in total (1: play once); -1 loops without end.
    void SetLoops(int count, LoopType type = LoopType::Restart);
    void SetRelative(bool relative) { m_relative = relative; }
    void SetIgnoreTimeScale(bool ignore) { m_ignoreTimeScale = ignore; }
    void SetId(std::string id) { m_id = std::move(id); }
    // Tied to a target: dropped silently once it is destroyed, found by kill-by-target.
    void SetTarget(Object* target);
    void OnStart(std::function<void()> fn) { m_onStart = std::move(fn); }
    void OnUpdate(std::function<void()> fn) { m_onUpdate = std::move(fn); }
    void OnComplete(std::function<void()> fn) { m_onComplete = std::move(fn); }
    // Value tweens override: play from the given end towards the current value.
    virtual void FromCurrentToEnd() {}

    // --- state --------------------------------------------------------------------------
    Ease GetEase() const { return m_ease; }
    float Delay() const { return m_delay; }
    float Duration() const { return m_duration; }
    int Loops() const { return m_loops; }
    LoopType GetLoopType() const { return m_loopType; }
    bool IsRelative() const { return m_relative; }
    bool IgnoresTimeScale() const { return m_ignoreTimeScale; }
    const std::string& Id() const { return m_id; }
    // Delay plus every round; a very large number when endless.
    float FullDuration() const;
    // Seconds of its own clock played so far, delay included.
    float Elapsed() const { return static_cast<float>(m_position); }
    int CompletedLoops() const;
    bool HasTarget() const { return m_hasTarget; }
    // The target while it lives (and is not about to be destroyed); null otherwise.
    Object* Target() const;
    bool TargetLost() const;
    bool IsStarted() const { return m_started; }
    bool IsComplete() const { return m_completed; }
    bool IsKilled() const { return m_killed; }
    bool IsPaused() const { return m_paused; }
    // Still going to play (not finished, not killed, target alive).
    bool IsActive() const { return !m_killed && !m_completed && !TargetLost(); }
    bool IsPlaying() const { return IsActive() && !m_paused; }
    bool IsNested() const { return m_parent != nullptr; }

    // --- control ------------------------------------------------------------------------
    void Pause() { m_paused = true; }
    void Play() { m_paused = false; }
    // Stops the tween. With `complete` it first jumps to its end value and calls on-complete;
    // without, on-complete never runs.
    void Kill(bool complete = false);

    // --- driving (the manager and sequences) --------------------------------------------
    // Advances the own clock by one frame; false once the tween is done and can be dropped.
    bool Advance(float scaledDelta, float unscaledDelta);
    // Renders the tween at `position` seconds of its own clock (delay included). Forward moves
    // fire on-complete when the end is reached; backward moves (a yoyoing sequence) never do.
    void Goto(double position, bool forward);
    // Forgets that the end was reached, so that a restarting sequence plays it again.
    void ResetCompletion() { m_completed = false; }

protected:
    // Reads the start values; called once, when the delay is over.
    virtual void captureStart() {}
    // Sets the animated value for `eased` progress of round `loop` (counted from 0).
    virtual void render(float eased, int loop) {}
    void setDuration(float seconds);

private:
    friend class TweenSequence;
    // Callbacks may replace themselves or kill the tween, so a copy runs.
    static void fireCopy(const std::function<void()>& fn);
    void renderEnd();

    Ease m_ease = kDefaultEase;
    LoopType m_loopType = LoopType::Restart;
    float m_delay = 0.f;
    float m_duration = 0.f;
    int m_loops = 1;
    bool m_relative = false;
    bool m_ignoreTimeScale = false;
    bool m_hasTarget = false;
    bool m_started = false;
    bool m_completed = false;
    bool m_killed = false;
    bool m_paused = false;
    double m_position = 0.0;
    Handle<Object> m_target;
    TweenSequence* m_parent = nullptr;
    std::string m_id;
    std::function<void()> m_onStart;
    std::function<void()> m_onUpdate;
    std::function<void()> m_onComplete;
};

}  // namespace engine

TT_ENUM(engine::LoopType, {engine::LoopType::Restart, "Restart"}, {engine::LoopType::Yoyo, "Yoyo"},
        {engine::LoopType::Incremental, "Incremental"})

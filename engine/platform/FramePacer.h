#pragma once
#include <functional>
#include <optional>

namespace engine {

// Turns the browser's animation frames into game frames. Real time: the wall time since the last
// animation frame is played in game frames of at most 0.1 s each (the runtime's own cap), so a
// slow frame on a weak GPU loses no game time; only the last of them is drawn. As fast as the
// budget allows (the built-in player): fixed 1/60 s game frames, as many as fit in a CPU budget
// per animation frame and never fewer than the wall time since the last one asks for, the last
// one drawn, the way a headless run plays without waiting.
class FramePacer {
public:
    enum class Mode { RealTime, AsFastAsBudget };

    static constexpr double kFixedStepSeconds = 1.0 / 60.0;
    // Real time: the longest game frame; longer gaps are split into several.
    static constexpr double kMaxStepSeconds = 0.1;
    // Real time: a longer gap (a hidden tab, a stall) plays only this much; the rest is dropped.
    static constexpr double kMaxCatchUpSeconds = 0.5;
    // Real time: catching up stops once it has cost this much, so a slow device cannot spiral.
    static constexpr double kCatchUpBudgetSeconds = 0.03;
    // As fast as the budget allows: CPU time one animation frame spends on undrawn game frames.
    static constexpr double kFastBudgetSeconds = 0.012;
    static constexpr int kMaxStepsPerFrame = 30;

    // `now` reads a monotonic clock in seconds.
    using Clock = std::function<double()>;
    // Runs one game frame of `deltaSeconds`, drawn or not; false ends the loop.
    using Step = std::function<bool(float deltaSeconds, bool render)>;

    FramePacer(Mode mode, Clock now);

    // Plays the game frames of one animation frame; false once a step has ended the loop.
    bool AnimationFrame(const Step& step);

    Mode GetMode() const { return m_mode; }

private:
    bool realTime(const Step& step);
    bool asFastAsBudget(const Step& step);

    Mode m_mode;
    Clock m_now;
    std::optional<double> m_lastFrame;
    // What the last undrawn game frame cost: the next one is started only if it should fit.
    double m_stepCost = 0.0;
};

}  // namespace engine

/*
 * Advances the engine frame by frame and publishes the current runtime through a global pointer
 * that the Time functions read. Step updates the clock first, then runs input, fixed steps, Start,
 * Update, routines, tweens and LateUpdate, and only then removes destroyed objects and renders.
 * Systems hook in between the scene stages, so the order of calls in Step decides what each stage
 * can already see.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;
std::uint64_t g_nextGeneration = 1;
// A hitch catches up at most this many fixed steps (160 ms of simulation at 50 steps a second),
// then drops the rest, so that a slow frame cannot make the next one slower still.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : m_options(options), m_previous(g_current), m_generation(g_nextGeneration++) {
    g_current = this;
}

Runtime::~Runtime() {
    // Behaviours may reach systems while they are destroyed, so the scene goes first.
    m_routines.Clear();
    m_scene.Clear();
    // Callbacks may have started routines while the scene was torn down, so the scheduler is
    // emptied again.
    m_routines.Clear();
    m_systems.clear();
    // Hands the role back to the runtime that was current before, so nested runtimes must end in
    // reverse order of construction.
    if (g_current == this) g_current = m_previous;
}

Runtime& Runtime::Current() {
    assert(g_current && "no engine runtime exists");
    return *g_current;
}

Runtime* Runtime::CurrentOrNull() { return g_current; }

void Runtime::Step(float deltaSeconds, bool render) {
    float unscaled = deltaSeconds;
    if (unscaled < 0.f) {
        if (m_options.fixedFrameTime) {
            unscaled = Time::kHeadlessDeltaTime;
        } else {
            auto now = std::chrono::steady_clock::now();
            // The first frame has no earlier timestamp to measure from, so it takes the fixed
            // step.
            unscaled = m_started ? std::chrono::duration<float>(now - m_lastFrame).count() : Time::kHeadlessDeltaTime;
            m_lastFrame = now;
        }
    }
    m_started = true;
    unscaled = std::clamp(unscaled, 0.f, m_options.maxDeltaTime);

    m_time.frameCount += 1;
    m_time.unscaledDeltaTime = unscaled;
    // With a time scale of 0 this stays 0: scaled waits and fixed steps stand still while unscaled
    // time runs on.
    m_time.deltaTime = unscaled * m_time.timeScale;
    m_time.unscaledTime += unscaled;
    m_time.time += m_time.deltaTime;

    forEachSystem([&](System& s) { s.BeginFrame(); });
    forEachSystem([&](System& s) { s.DispatchInput(); });

    // Fixed steps catch up with scaled time; a long hitch runs at most a few of them.
    m_time.fixedAccumulator += m_time.deltaTime;
    int steps = 0;
    const double fixed = Time::kFixedDeltaTime;
    while (m_time.fixedAccumulator + 1e-9 >= fixed && steps < kMaxFixedStepsPerFrame) {
        m_time.fixedAccumulator -= fixed;
        m_time.inFixedStep = true;
        m_scene.RunFixedUpdate();
        forEachSystem([&](System& s) { s.PhysicsStep(Time::kFixedDeltaTime); });
        m_time.inFixedStep = false;
        ++steps;
    }
    // At 50 steps a second and a scale of 2, a 0.1 s frame adds 0.2 s, or 10 steps; 8 run and the
    // remainder is discarded here.
    if (steps == kMaxFixedStepsPerFrame) m_time.fixedAccumulator = 0.0;

    // FixedUpdate skips components that have not started, so a new component gets its first one in
    // a later frame.
    m_scene.RunStart();
    m_scene.RunUpdate();
    forEachSystem([&](System& s) { s.AfterUpdate(); });
    m_routines.Tick();
    forEachSystem([&](System& s) { s.TweenStep(); });
    m_scene.RunLateUpdate();
    forEachSystem([&](System& s) { s.AfterLateUpdate(); });
    // Objects destroyed during the frame stay valid through LateUpdate but are gone before
    // rendering.
    m_scene.FlushDestroyed();
    if (render) forEachSystem([&](System& s) { s.Render(); });
    forEachSystem([&](System& s) { s.EndFrame(); });
}

void Runtime::RunFrames(int count) {
    // The request is read between frames, so a frame in progress is finished.
    for (int i = 0; i < count && !m_quitRequested; ++i) Step();
}

void Runtime::Pause(bool paused) {
    m_scene.BroadcastPause(paused);
    forEachSystem([&](System& s) { s.OnPause(paused); });
}

void Runtime::Quit() {
    if (m_quitDelivered) return;
    // Set before the broadcast, so a callback that calls Quit again returns at once.
    m_quitDelivered = true;
    m_scene.BroadcastQuit();
}

void Runtime::ClearScene() {
    // Routine frames go first, so their locals are destroyed while the nodes still exist.
    m_routines.Clear();
    m_scene.Clear();
    forEachSystem([&](System& s) { s.OnSceneCleared(); });
}

// --- Time facade --------------------------------------------------------------------------

namespace {
TimeState& clock() {
    // Without a runtime, Time reads these defaults, and a scale set then does not carry over to a
    // runtime made later.
    static TimeState idle;
    Runtime* r = Runtime::CurrentOrNull();
    return r ? r->Clock() : idle;
}
}  // namespace

float Time::DeltaTime() { return clock().inFixedStep ? kFixedDeltaTime * clock().timeScale : clock().deltaTime; }
float Time::UnscaledDeltaTime() { return clock().unscaledDeltaTime; }
float Time::TimeSinceStart() { return static_cast<float>(clock().time); }
float Time::UnscaledTimeSinceStart() { return static_cast<float>(clock().unscaledTime); }
float Time::TimeScale() { return clock().timeScale; }
void Time::SetTimeScale(float scale) { clock().timeScale = std::max(0.f, scale); }
std::int64_t Time::FrameCount() { return clock().frameCount; }
bool Time::InFixedStep() { return clock().inFixedStep; }

}  // namespace engine

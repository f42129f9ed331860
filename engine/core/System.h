#pragma once

namespace engine {

class Runtime;

// An engine subsystem plugged into the frame loop. Hooks run in registration order at their
// stage: platform events → UI pointer dispatch → physics steps → first-frame calls → per-frame
// calls → routines → tweens and delayed calls → late frame → deferred destruction → render →
// end of frame.
class System {
public:
    virtual ~System() = default;
    virtual const char* SystemName() const = 0;
    virtual void BeginFrame() {}               // platform events
    virtual void DispatchInput() {}            // UI pointer dispatch
    virtual void PhysicsStep(float dt) {}      // after the behaviours' fixed-step calls
    virtual void AfterUpdate() {}              // after the per-frame calls (agents, animators)
    virtual void TweenStep() {}                // tweens and delayed calls
    virtual void AfterLateUpdate() {}          // after the late-frame calls (camera rigs, particles)
    virtual void Render() {}
    virtual void EndFrame() {}                 // after render: the frame is over
    virtual void OnPause(bool paused) {}       // the app goes to (true) or comes back from the background
    virtual void OnSceneCleared() {}
};

}  // namespace engine

#pragma once

namespace engine {

class Runtime;

// An engine subsystem plugged into the frame loop. Hooks run in registration order at their
// stage: platform events → UI pointer dispatch → physics steps → first-frame calls → per-frame
// calls → routines → tweens and delayed calls → late frame → deferred destruction → render.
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
    virtual void OnSceneCleared() {}
};

}  // namespace engine

#pragma once
#include <chrono>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace engine {

struct RuntimeOptions {
    // Headless runs advance exactly 1/60 s per frame; windowed runs use the wall clock.
    bool fixedFrameTime = true;
    float maxDeltaTime = 0.1f;
};

// Owns the scene, the clock, the routines and the subsystems, and runs one frame at a time.
// The most recently constructed runtime is the current one (what Time and Scene queries read).
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* CurrentOrNull();

    // Unique per runtime in this process (an address can be reused, a generation never is).
    std::uint64_t Generation() const { return m_generation; }

    Scene& GetScene() { return m_scene; }
    TimeState& Clock() { return m_time; }
    const TimeState& Clock() const { return m_time; }
    RoutineScheduler& Routines() { return m_routines; }
    const RuntimeOptions& Options() const { return m_options; }

    // Systems are owned by the runtime; the first of a type is found by `Get<T>()`.
    template <class T, class... A>
    T* AddSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = s.get();
        m_systemsByType[std::type_index(typeid(T))] = raw;
        m_systems.push_back(std::move(s));
        return raw;
    }
    template <class T>
    T* Get() const {
        auto it = m_systemsByType.find(std::type_index(typeid(T)));
        return it == m_systemsByType.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    static T* GetSystem() {
        Runtime* r = CurrentOrNull();
        return r ? r->Get<T>() : nullptr;
    }

    // Runs one frame; `deltaSeconds` < 0 means: the fixed 1/60 s or the wall clock per options.
    // Without `render` the frame is played but not drawn (a browser catching up draws the last).
    void Step(float deltaSeconds = -1.f, bool render = true);
    void RunFrames(int count);

    void Pause(bool paused);
    void RequestQuit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }
    // Delivers the app-quit callbacks (once).
    void Quit();

    // Destroys the whole scene now; systems are told.
    void ClearScene();

private:
    // By index: a system may add another (lazily obtained) system during its own hook.
    template <class F>
    void forEachSystem(F&& f) {
        for (std::size_t i = 0; i < m_systems.size(); ++i) f(*m_systems[i]);
    }

    RuntimeOptions m_options;
    Scene m_scene;
    TimeState m_time;
    RoutineScheduler m_routines;
    std::vector<std::unique_ptr<System>> m_systems;
    std::unordered_map<std::type_index, System*> m_systemsByType;
    std::chrono::steady_clock::time_point m_lastFrame;
    bool m_started = false;
    bool m_quitRequested = false;
    bool m_quitDelivered = false;
    Runtime* m_previous = nullptr;
    std::uint64_t m_generation;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/platform/Coroutine.h"

namespace engine {

struct WaitFrames {
    int frames = 1;
};
struct WaitSeconds {
    float seconds = 0.f;  // scaled time
};
struct WaitRealtime {
    float seconds = 0.f;  // unscaled time
};

// A coroutine owned by a behaviour: `co_await WaitFrames{1}`, `WaitSeconds{t}`, `WaitRealtime{t}`,
// or another Routine (runs it to its end first). It stops when its owner is disabled.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, Frames, Seconds, Realtime, Child };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        std::int64_t untilFrame = 0;
        double untilTime = 0.0;
        Handle child;
        Handle parent;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // game code never throws

        std::suspend_always await_transform(WaitFrames w);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealtime w);
        std::suspend_always await_transform(Routine&& child);
    };

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Routine() { reset(); }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    Handle Release() { return std::exchange(m_handle, {}); }
    bool Valid() const { return static_cast<bool>(m_handle); }

private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

class Behaviour;

// Runs the routines of every behaviour once per frame, after the per-frame callbacks.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    void Start(Behaviour* owner, Routine routine);
    void StopAll(const Behaviour* owner);
    void Tick();
    std::size_t Count() const;
    void Clear();

private:
    struct Entry {
        std::shared_ptr<LifeCell> owner;
        const Behaviour* ownerPtr = nullptr;
        Routine::Handle root;
        bool stopped = false;
    };
    // Resumes the innermost awaited routine of a chain; returns true when the root finished.
    bool step(Entry& e, bool firstRun);
    static bool ready(Routine::promise_type& p);
    static void destroyChain(Entry& e);
    std::vector<std::unique_ptr<Entry>> m_entries;
    bool m_ticking = false;
};

}  // namespace engine

/*
 * Runs coroutines as chains in which a parent waits for its child. Each co_await records its
 * condition in the promise and suspends; the scheduler later tests that record on the innermost
 * routine and resumes it. Start takes over the handle and runs the body to its first wait, and
 * Tick advances the waiting chains once per frame. StopAll only sets a flag, because it may be
 * called from inside the running coroutine; Tick frees the frames afterwards.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(WaitFrames w) {
    wait = WaitKind::Frames;
    // At frame 10, WaitFrames{1} gives 11. Zero or less gives 10, which a Tick still to come in
    // frame 10 already accepts.
    untilFrame = Time::FrameCount() + std::max(0, w.frames);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::Seconds;
    untilTime = Runtime::Current().Clock().time + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealtime w) {
    wait = WaitKind::Realtime;
    untilTime = Runtime::Current().Clock().unscaledTime + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& childRoutine) {
    wait = WaitKind::Child;
    // Takes the handle out of the temporary, whose destructor would otherwise destroy the child;
    // the chain owns it from here on.
    child = childRoutine.Release();
    if (child) child.promise().parent = Handle::from_promise(*this);
    return {};
}

bool RoutineScheduler::ready(Routine::promise_type& p) {
    const TimeState& t = Runtime::Current().Clock();
    switch (p.wait) {
        case Routine::WaitKind::None: return true;
        case Routine::WaitKind::Frames: return t.frameCount >= p.untilFrame;
        // The tolerance absorbs rounding in the summed frame times, which could otherwise delay a
        // wait by a frame.
        case Routine::WaitKind::Seconds: return t.time + 1e-9 >= p.untilTime;
        case Routine::WaitKind::Realtime: return t.unscaledTime + 1e-9 >= p.untilTime;
        case Routine::WaitKind::Child: return false;
    }
    return true;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine.Valid() || !owner) return;
    auto e = std::make_unique<Entry>();
    e->owner = owner->Life();
    e->ownerPtr = owner;
    e->root = routine.Release();
    Entry* raw = e.get();
    // Entries live behind unique_ptr so that raw stays valid when the routine starts another one
    // and the vector grows.
    m_entries.push_back(std::move(e));
    // Runs synchronously up to its first wait, like a plain call would.
    if (step(*raw, true)) raw->stopped = true;
}

bool RoutineScheduler::step(Entry& e, bool firstRun) {
    // Walk down to the innermost awaited routine.
    Routine::Handle h = e.root;
    while (h.promise().wait == Routine::WaitKind::Child && h.promise().child) h = h.promise().child;
    if (!firstRun && !ready(h.promise())) return false;
    for (;;) {
        h.promise().wait = Routine::WaitKind::None;
        h.resume();
        // The frame is left alone here; the stopped flag leaves it to the sweep in Tick.
        if (e.stopped) return false;  // the owner was disabled from inside the routine
        auto& p = h.promise();
        if (p.wait == Routine::WaitKind::Child && p.child) {
            h = p.child;  // a child starts at once, inside the same frame
            continue;
        }
        if (!h.done()) return false;
        // Finished: hand control back to the awaiting parent, which continues this frame.
        Routine::Handle parent = p.parent;
        if (!parent) return true;
        // Unlinks the child before it is destroyed, so destroyChain cannot follow a dead handle.
        // The loop then clears the parent's wait and resumes it.
        parent.promise().child = {};
        h.destroy();
        h = parent;
    }
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& e : m_entries)
        if (e->ownerPtr == owner) e->stopped = true;
}

void RoutineScheduler::Tick() {
    m_ticking = true;
    // Routines started during this pass have already run to their first wait in Start, so they are
    // first tested in the next Tick.
    std::size_t n = m_entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *m_entries[i];
        if (e.stopped) continue;
        if (!e.owner->object) {
            e.stopped = true;
            continue;
        }
        if (step(e, false)) e.stopped = true;
    }
    m_ticking = false;
    // Destroy finished or stopped chains (children first).
    for (auto& e : m_entries) {
        if (!e->stopped) continue;
        destroyChain(*e);
    }
    // destroyChain empties root, which marks the entry as removable.
    std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return !e->root; });
}

void RoutineScheduler::destroyChain(Entry& e) {
    // Innermost first, so that no awaited routine outlives the one waiting on it.
    std::vector<Routine::Handle> chain;
    for (Routine::Handle h = e.root; h; h = h.promise().child) chain.push_back(h);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
    e.root = {};
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [](auto& e) { return !e->stopped; }));
}

void RoutineScheduler::Clear() {
    for (auto& e : m_entries) {
        e->stopped = true;
        destroyChain(*e);
    }
    m_entries.clear();
}

void Behaviour::StartRoutine(Routine routine) {
    Runtime* r = Runtime::CurrentOrNull();
    // Returning here destroys the routine parameter; its body never ran, because a routine starts
    // suspended.
    if (!r || !IsActiveAndEnabled()) return;  // an inactive behaviour cannot run routines
    r->Routines().Start(this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
    if (Runtime* r = Runtime::CurrentOrNull()) r->Routines().StopAll(this);
}

}  // namespace engine

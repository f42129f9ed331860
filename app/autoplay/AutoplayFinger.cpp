/*
 * Turns taps and drags into a queue of per-frame pointer reports and plays them into the platform.
 * Tap, Drag and TapDuring only fill the queue; Step takes at most one entry from it per call, so a
 * gesture spans as many calls as it has entries. In show-only mode the gesture is published to the
 * page as a hint instead, and the queue waits until a real finger lifts. Abort empties the queue
 * and cancels whichever pointers are still down.
 */
#include "app/autoplay/AutoplayFinger.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/BrowserPage.h"
#include "engine/platform/Platform.h"

namespace app {

using engine::PointerEvent;

AutoplayFinger::Report AutoplayFinger::report(PointerEvent::Type type, glm::vec2 point, int pointer) {
    Report r;
    r.send = true;
    r.event.type = type;
    r.event.pointerId = pointer;
    r.event.position = point;
    return r;
}

void AutoplayFinger::push(PointerEvent::Type type, glm::vec2 point) { m_steps.push_back(report(type, point, 0)); }

void AutoplayFinger::rest(int frames) {
    for (int i = 0; i < frames; ++i) m_steps.push_back(Report{});
}

void AutoplayFinger::Tap(glm::vec2 point) {
    push(PointerEvent::Type::Down, point);
    push(PointerEvent::Type::Up, point);
    // A person's finger needs a moment before the next touch; the screen reacts meanwhile.
    rest(1);
}

void AutoplayFinger::Drag(glm::vec2 from, glm::vec2 to, int moveFrames) {
    moveFrames = std::max(1, moveFrames);
    push(PointerEvent::Type::Down, from);
    // One still frame after the press: the pick-up happens before the finger moves.
    rest(1);
    // Starts at 1 because the press already reported the start point; with moveFrames 4 the moves
    // land at 1/4, 1/2, 3/4 and exactly on the target.
    for (int i = 1; i <= moveFrames; ++i) push(PointerEvent::Type::Move, glm::mix(from, to, float(i) / float(moveFrames)));
    rest(k_HoldFrames);
    push(PointerEvent::Type::Up, to);
    rest(1);
}

void AutoplayFinger::TapDuring(glm::vec2 point, int frames) {
    // Clamped to the queue: a negative count inserts at the front, one past the end appends. After
    // a fresh Drag, 3 puts the tap behind the press, the still frame and the first move, and
    // delays the rest by two frames.
    std::size_t at = std::min<std::size_t>(std::max(frames, 0), m_steps.size());
    // Each report is one frame: the second finger's press and lift go in as frames of their own.
    m_steps.insert(m_steps.begin() + std::ptrdiff_t(at), {report(PointerEvent::Type::Down, point, k_SecondPointer),
                                                          report(PointerEvent::Type::Up, point, k_SecondPointer)});
}

// Finds the first finger's press, move and lift in the queue. A tap queued earlier is passed over,
// since its lift comes before a move, and the next press overwrites `from`. That also means `from`
// may have changed when the result is false.
bool AutoplayFinger::QueuedDrag(glm::vec2& from, glm::vec2& to) const {
    bool pressed = false;
    bool moved = false;
    for (const Report& r : m_steps) {
        if (!r.send || r.event.pointerId != 0) continue;
        if (r.event.type == PointerEvent::Type::Down) {
            from = r.event.position;
            pressed = true;
        }
        if (r.event.type == PointerEvent::Type::Move) moved = true;
        if (r.event.type == PointerEvent::Type::Up && pressed && moved) {
            to = r.event.position;
            return true;
        }
    }
    return false;
}

void AutoplayFinger::Step(engine::Platform& platform) {
    if (m_steps.empty()) return;
    // Rest entries skip this branch and are popped below, so pauses still elapse in show-only
    // mode.
    if (m_showOnly && m_steps.front().send) {
        showGesture(platform);
        return;
    }
    // Copied, because pop_front destroys the entry.
    Report r = m_steps.front();
    m_steps.pop_front();
    if (!r.send) return;
    const bool lifted = r.event.type == PointerEvent::Type::Up || r.event.type == PointerEvent::Type::Cancel;
    if (r.event.pointerId == k_SecondPointer) {
        m_secondDown = !lifted;
    } else {
        m_position = r.event.position;
        if (r.event.type == PointerEvent::Type::Down) m_down = true;
        if (lifted) m_down = false;
    }
    platform.Inject(r.event);
}

void AutoplayFinger::showGesture(engine::Platform& platform) {
    // Published once per gesture; later calls only watch for the lift. Step has checked that the
    // front entry sends, so its position is valid.
    if (!m_hintShown) {
        // The gesture runs from its press to its lift; a tap has no move between them.
        glm::vec2 press = m_steps.front().event.position, release = press;
        bool drag = false;
        for (const Report& r : m_steps) {
            if (!r.send) continue;
            drag = drag || r.event.type == PointerEvent::Type::Move;
            if (r.event.type == PointerEvent::Type::Up) {
                release = r.event.position;
                break;
            }
        }
        ++m_hintsShown;
        m_hintShown = true;
        m_hintPress = press;
        m_hintRelease = release;
        char json[160];
        std::snprintf(json, sizeof json, "{\"seq\":%d,\"press\":[%.1f,%.1f],\"release\":[%.1f,%.1f],\"drag\":%s}", m_hintsShown,
                      press.x, press.y, release.x, release.y, drag ? "true" : "false");
        engine::BrowserPage::Publish("hint", json);
        return;
    }
    // A real finger lifted: the gesture was made; what is left of it is the rest that follows.
    for (const PointerEvent& e : platform.GetInput().FrameEvents()) {
        if (e.type != PointerEvent::Type::Up && e.type != PointerEvent::Type::Cancel) continue;
        // Drops everything through the first queued lift, leaving the trailing rest for Step.
        while (!m_steps.empty()) {
            Report r = m_steps.front();
            m_steps.pop_front();
            if (r.send && r.event.type == PointerEvent::Type::Up) break;
        }
        m_position = e.position;
        m_hintShown = false;
        return;
    }
}

void AutoplayFinger::Abort(engine::Platform& platform) {
    m_hintShown = false;
    m_steps.clear();
    if (m_secondDown) platform.Inject(report(PointerEvent::Type::Cancel, m_position, k_SecondPointer).event);
    m_secondDown = false;
    // A pointer that is not down gets no Cancel, so aborting an idle finger injects nothing.
    if (!m_down) return;
    platform.Inject(report(PointerEvent::Type::Cancel, m_position, 0).event);
    m_down = false;
}

}  // namespace app

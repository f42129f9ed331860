/*
 * Turns taps and drags into a queue of steps, each a pointer event or a still frame. Tap and Drag
 * only append to it; Step takes one entry per call and injects its event, and Abort drops whatever
 * is left.
 */
#include "app/AutoplayFinger.h"

#include <algorithm>

#include "engine/platform/Platform.h"

namespace app {

using engine::PointerEvent;

void AutoplayFinger::push(PointerEvent::Type type, glm::vec2 point) {
    Report r;
    r.send = true;
    r.event.type = type;
    r.event.pointerId = 0;
    r.event.position = point;
    m_steps.push_back(r);
}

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
    // A count of zero or less still gives one Move, and the division below never divides by zero.
    moveFrames = std::max(1, moveFrames);
    push(PointerEvent::Type::Down, from);
    // One still frame after the press: the pick-up happens before the finger moves.
    rest(1);
    // With moveFrames 4 the moves fall at 0.25, 0.5, 0.75 and 1 of the way, so the last is on the
    // target.
    for (int i = 1; i <= moveFrames; ++i) push(PointerEvent::Type::Move, glm::mix(from, to, float(i) / float(moveFrames)));
    rest(k_HoldFrames);
    push(PointerEvent::Type::Up, to);
    rest(1);
}

void AutoplayFinger::Step(engine::Platform& platform) {
    if (m_steps.empty()) return;
    Report r = m_steps.front();
    m_steps.pop_front();
    if (!r.send) return;
    m_position = r.event.position;
    if (r.event.type == PointerEvent::Type::Down) m_down = true;
    if (r.event.type == PointerEvent::Type::Up || r.event.type == PointerEvent::Type::Cancel) m_down = false;
    platform.Inject(r.event);
}

void AutoplayFinger::Abort(engine::Platform& platform) {
    m_steps.clear();
    // A press still queued never reached the platform, so only one already injected needs a
    // Cancel.
    if (!m_down) return;
    PointerEvent cancel;
    cancel.type = PointerEvent::Type::Cancel;
    cancel.position = m_position;
    platform.Inject(cancel);
    m_down = false;
}

}  // namespace app

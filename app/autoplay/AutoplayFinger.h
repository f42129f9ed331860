#pragma once
#include <deque>

#include <glm/glm.hpp>

#include "engine/platform/Input.h"

namespace engine {
class Platform;
}

namespace app {

// The built-in player's one finger: it turns taps and drags into the pointer events a person's
// finger would make, one report per frame, and hands them to the platform like real input.
class AutoplayFinger {
public:
    // Frames a drag spends moving from the press to the release point.
    static constexpr int k_DragMoveFrames = 8;
    // Frames the finger rests before lifting, so the carried thing settles under it.
    static constexpr int k_HoldFrames = 2;

    // Press and lift on the same point one frame apart.
    void Tap(glm::vec2 point);
    // Press at `from`, move in even steps to `to`, rest, lift at `to`.
    void Drag(glm::vec2 from, glm::vec2 to, int moveFrames = k_DragMoveFrames);

    // A second finger taps `point` while the queued gesture is `frames` reports in (a person's
    // other hand, or a palm); appended after the gesture when it is shorter.
    void TapDuring(glm::vec2 point, int frames);
    // The press and release points of the queued drag, or false when none is queued.
    bool QueuedDrag(glm::vec2& from, glm::vec2& to) const;

    // True while a gesture still has reports to send.
    bool Busy() const { return !m_steps.empty(); }
    // Sends this frame's report (if any) to `platform`; the report joins the next frame's input.
    void Step(engine::Platform& platform);
    // Lifts a finger that is down (Cancel) and forgets the rest of the gesture.
    void Abort(engine::Platform& platform);

    // Where the finger last touched the screen.
    glm::vec2 Position() const { return m_position; }
    // Show-only: each gesture's press and release go to the web page as a hint and the finger
    // waits until a real touch lifts (the browser test makes the moves with real touch events).
    void SetShowOnly(bool showOnly) { m_showOnly = showOnly; }
    bool ShowOnly() const { return m_showOnly; }
    // Hints published so far.
    int HintsShown() const { return m_hintsShown; }
    // The press and release of the hint shown now; false when none waits for a real touch.
    bool ShownHint(glm::vec2& press, glm::vec2& release) const {
        press = m_hintPress;
        release = m_hintRelease;
        return m_hintShown;
    }

private:
    struct Report {
        bool send = false;  // false: a frame of rest
        engine::PointerEvent event;
    };
    // The pointer of the second finger.
    static constexpr int k_SecondPointer = 1;

    void push(engine::PointerEvent::Type type, glm::vec2 point);
    static Report report(engine::PointerEvent::Type type, glm::vec2 point, int pointer);
    void rest(int frames);
    void showGesture(engine::Platform& platform);

    std::deque<Report> m_steps;
    glm::vec2 m_position{0.f};
    bool m_down = false;
    bool m_secondDown = false;
    bool m_showOnly = false;
    bool m_hintShown = false;
    int m_hintsShown = 0;
    glm::vec2 m_hintPress{0.f};
    glm::vec2 m_hintRelease{0.f};
};

}  // namespace app

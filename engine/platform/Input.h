#pragma once
#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse's left button, which is pointer 0) during this frame.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.f};       // pixels from the bottom-left corner
    glm::vec2 deltaPosition{0.f};  // since the previous frame
    int tapCount = 1;
};

// A raw pointer report from a backend or an injected test/autoplay event.
struct PointerEvent {
    enum class Type { Down, Move, Up, Cancel };
    Type type = Type::Down;
    int pointerId = 0;
    glm::vec2 position{0.f};  // pixels from the bottom-left corner
};

enum class Key { Unknown, Escape, Space, Enter, Left, Right, Up, Down, H, R, S, P, N, Q, F1, F2, F3, D, V };
enum class KeyEventType { Down, Up };
struct KeyEvent {
    KeyEventType type = KeyEventType::Down;
    Key key = Key::Unknown;
};

// Pointer and key state of the current frame; backends feed it once per frame. One pointer
// model serves mouse and touch: pointer 0 is the primary pointer ("the mouse").
class InputState {
public:
    void BeginFrame();  // ages last frame's phases
    void Apply(const PointerEvent& e);
    void Apply(const KeyEvent& e);
    void Clear();

    const std::vector<Touch>& Touches() const { return m_touches; }
    const std::vector<PointerEvent>& FrameEvents() const { return m_frameEvents; }
    glm::vec2 PointerPosition() const { return m_pointerPosition; }
    bool PointerHeld(int button = 0) const;
    bool PointerPressedThisFrame(int button = 0) const;
    bool PointerReleasedThisFrame(int button = 0) const;
    bool KeyHeld(Key k) const;
    bool KeyPressedThisFrame(Key k) const;
    bool KeyReleasedThisFrame(Key k) const;

private:
    std::vector<Touch> m_touches;
    std::vector<PointerEvent> m_frameEvents;
    glm::vec2 m_pointerPosition{0.f};
    bool m_primaryHeld = false, m_primaryDown = false, m_primaryUp = false;
    std::vector<Key> m_keysHeld, m_keysDown, m_keysUp;
};

// Static facade over the current platform's input state (what game code reads).
class Input {
public:
    static glm::vec3 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static int TouchCount();
    static Touch GetTouch(int index);
    static bool GetKey(Key k);
    static bool GetKeyDown(Key k);
    static bool GetKeyUp(Key k);
};

}  // namespace engine

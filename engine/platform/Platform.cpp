/*
 * Keeps the pointer to the current platform and turns pointer and key events into per-frame state
 * that game code reads through static calls. Each frame first ages the old state, then applies
 * native events, then injected ones; the static calls only read the result. Held flags last across
 * frames, while pressed and released flags live for one frame. The headless backend's few
 * non-trivial methods are here too.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cstdlib>

#include "engine/platform/HeadlessPlatform.h"

namespace engine {

namespace {
Platform* g_platform = nullptr;
}

Platform* Platform::Current() { return g_platform; }
// The platform built last becomes the current one. The destructor clears the pointer only if it
// still names this object, so destroying an older platform leaves a newer one in place.
Platform::Platform() { g_platform = this; }
Platform::~Platform() {
    if (g_platform == this) g_platform = nullptr;
}

ScreenRect Platform::SafeArea() const {
    // ScreenSize is virtual, so this default covers the whole screen of whichever backend is
    // running, with its origin at the bottom-left corner.
    auto s = ScreenSize();
    return {0.f, 0.f, static_cast<float>(s.x), static_cast<float>(s.y)};
}

void Platform::BeginFrame() {
    // Ageing has to come first: it wipes the one-frame flags, so events applied before it would
    // lose their pressed and released marks.
    m_input.BeginFrame();
    pumpNativeEvents();
    // Injected events follow the native ones, pointers before keys whatever order they were
    // injected in. The queues are then emptied so that each event is applied once.
    for (const auto& e : m_injected) m_input.Apply(e);
    for (const auto& k : m_injectedKeys) m_input.Apply(k);
    m_injected.clear();
    m_injectedKeys.clear();
}

HeadlessPlatform::HeadlessPlatform(glm::ivec2 screenSize, float dpi) : m_size(screenSize), m_dpi(dpi) {}

ScreenRect HeadlessPlatform::SafeArea() const {
    // A flag marks whether a rectangle was set, so a test can also set an empty one and get it
    // back.
    if (m_hasSafeArea) return m_safeArea;
    return Platform::SafeArea();
}

std::string HeadlessPlatform::DefaultDataDir() const {
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/tidytown";
}

// --- input state --------------------------------------------------------------------------

void InputState::BeginFrame() {
    // Only the one-frame records are cleared here. m_primaryHeld and m_keysHeld stay, because a
    // hold lasts until its release event.
    m_frameEvents.clear();
    m_primaryDown = m_primaryUp = false;
    m_keysDown.clear();
    m_keysUp.clear();
    // Ended touches leave; the rest are stationary until they move again.
    std::erase_if(m_touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : m_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.f, 0.f};
    }
}

void InputState::Apply(const PointerEvent& e) {
    m_frameEvents.push_back(e);
    auto it = std::find_if(m_touches.begin(), m_touches.end(), [&](const Touch& t) { return t.fingerId == e.pointerId; });
    // The position follows pointer 0 even when nothing is pressed, so a hovering mouse is tracked
    // although it has no entry in m_touches.
    if (e.pointerId == 0) m_pointerPosition = e.position;
    switch (e.type) {
        case PointerEvent::Type::Down:
            if (it == m_touches.end()) {
                m_touches.push_back({e.pointerId, TouchPhase::Began, e.position, {0.f, 0.f}, 1});
            } else {
                it->phase = TouchPhase::Began;
                it->position = e.position;
            }
            if (e.pointerId == 0) {
                m_primaryHeld = true;
                m_primaryDown = true;
            }
            break;
        case PointerEvent::Type::Move:
            if (it != m_touches.end()) {
                // Several moves in one frame add up: from x 10 to 14 and then 20 gives a delta of
                // 4 + 6 = 10.
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                // A touch that began in this frame stays Began when it also moves, so readers
                // don't miss its start.
                if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
            }
            break;
        case PointerEvent::Type::Up:
        case PointerEvent::Type::Cancel:
            if (it != m_touches.end()) {
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                // The touch keeps its entry with this final phase until the next BeginFrame
                // removes it, so game code can see the end.
                it->phase = e.type == PointerEvent::Type::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            if (e.pointerId == 0) {
                // m_primaryDown is left alone, so a press and release within one frame report both
                // edges while held is already false.
                m_primaryHeld = false;
                m_primaryUp = true;
            }
            break;
    }
}

void InputState::Apply(const KeyEvent& e) {
    if (e.type == KeyEventType::Down) {
        // A second Down for a held key is ignored, so the key counts as pressed only in the frame
        // where it went down.
        if (std::find(m_keysHeld.begin(), m_keysHeld.end(), e.key) == m_keysHeld.end()) {
            m_keysHeld.push_back(e.key);
            m_keysDown.push_back(e.key);
        }
    } else {
        std::erase(m_keysHeld, e.key);
        m_keysUp.push_back(e.key);
    }
}

void InputState::Clear() {
    m_touches.clear();
    m_frameEvents.clear();
    m_primaryHeld = m_primaryDown = m_primaryUp = false;
    m_keysHeld.clear();
    m_keysDown.clear();
    m_keysUp.clear();
}

bool InputState::PointerHeld(int button) const { return button == 0 && m_primaryHeld; }
bool InputState::PointerPressedThisFrame(int button) const { return button == 0 && m_primaryDown; }
bool InputState::PointerReleasedThisFrame(int button) const { return button == 0 && m_primaryUp; }
bool InputState::KeyHeld(Key k) const { return std::find(m_keysHeld.begin(), m_keysHeld.end(), k) != m_keysHeld.end(); }
bool InputState::KeyPressedThisFrame(Key k) const { return std::find(m_keysDown.begin(), m_keysDown.end(), k) != m_keysDown.end(); }
bool InputState::KeyReleasedThisFrame(Key k) const { return std::find(m_keysUp.begin(), m_keysUp.end(), k) != m_keysUp.end(); }

// --- static facade ------------------------------------------------------------------------

namespace {
const InputState& state() {
    // With no platform, reads fall back to this untouched state: nothing is held and there are no
    // touches.
    static InputState none;
    Platform* p = Platform::Current();
    return p ? p->GetInput() : none;
}
}  // namespace

glm::vec3 Input::MousePosition() { return glm::vec3(state().PointerPosition(), 0.f); }
bool Input::GetMouseButton(int b) { return state().PointerHeld(b); }
bool Input::GetMouseButtonDown(int b) { return state().PointerPressedThisFrame(b); }
bool Input::GetMouseButtonUp(int b) { return state().PointerReleasedThisFrame(b); }
int Input::TouchCount() { return static_cast<int>(state().Touches().size()); }
Touch Input::GetTouch(int i) {
    const auto& t = state().Touches();
    // An index out of range gives a default Touch, which reads as finger 0 beginning at the
    // origin, so check TouchCount first.
    return (i >= 0 && i < static_cast<int>(t.size())) ? t[i] : Touch{};
}
bool Input::GetKey(Key k) { return state().KeyHeld(k); }
bool Input::GetKeyDown(Key k) { return state().KeyPressedThisFrame(k); }
bool Input::GetKeyUp(Key k) { return state().KeyReleasedThisFrame(k); }

}  // namespace engine

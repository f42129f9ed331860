/*
 * Runs the game in an SDL window: the constructor brings up video, window and GL context in turn,
 * and stops at the first failure with a reason stored. Each frame, pumpNativeEvents drains SDL's
 * queue, turns mouse and finger reports into pointer events in bottom-left pixels, and passes
 * close and focus changes to the runtime. A finger keeps one pointer id from its press to its
 * release, chosen so that it does not clash with the held mouse or other fingers. In a browser,
 * safe area, vibration and data folder come from the page instead of SDL.
 */
#include "engine/platform/SdlPlatform.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/BrowserPage.h"
#include "engine/platform/SdlLibrary.h"

namespace engine {

namespace {

// Keys not listed become Unknown, which the event pump drops, so a new shortcut needs an entry
// here as well as in the Key enum.
Key mapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Escape;  // Android back button
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Enter;
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_h: return Key::H;
        case SDLK_r: return Key::R;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_v: return Key::V;
        case SDLK_p: return Key::P;
        case SDLK_n: return Key::N;
        case SDLK_q: return Key::Q;
        case SDLK_F1: return Key::F1;
        case SDLK_F2: return Key::F2;
        case SDLK_F3: return Key::F3;
        default: return Key::Unknown;
    }
}

void pauseRuntime(bool paused) {
    // Events can arrive when no runtime exists, and the pause is then simply skipped.
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->Pause(paused);
}

}  // namespace

SdlPlatform::SdlPlatform(SdlPlatformOptions options) : m_options(std::move(options)) {
    // The app reports a missing library like a missing display: one line with what to do.
    if (!sdl().Load()) {
        // Returning here leaves m_ownsSdlVideo false, which keeps the destructor and the event
        // pump away from function pointers that are still null.
        m_failure = sdl().Failure();
        return;
    }
    // One pointer model: SDL must not echo touches as mouse events or the mouse as touches.
    sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // These hints are set before the subsystems start, so that the first events already follow
    // them.
    sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    sdl().SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        // The app reports it in one line with what to do; the reason rides along.
        m_failure = std::string("SDL video could not start: ") + sdl().GetError();
        return;
    }
    // From here on the destructor has to shut SDL down, even if the window or context below fails.
    // It checks each handle because any of the later ones may still be null.
    m_ownsSdlVideo = true;

    // GL attributes have to be set before the window is created, since SDL picks the window's
    // pixel format from them.
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (m_options.hidden) flags |= SDL_WINDOW_HIDDEN;
    // Each side is raised to at least 1, so a size of 0 x 960 asks for a window of 1 x 960.
    glm::ivec2 size = glm::max(m_options.windowSize, glm::ivec2(1));
    m_window = sdl().CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!m_window) {
        m_failure = std::string("SDL window could not be created: ") + sdl().GetError();
        return;
    }
    m_context = sdl().GL_CreateContext(m_window);
    if (!m_context) {
        m_failure = std::string("OpenGL ES 3.0 context could not be created: ") + sdl().GetError();
        return;
    }
    // The swap interval below applies to the current context, so this one has to be made current
    // first.
    sdl().GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
    // The interval is set to 0 explicitly when vsync is off. A refusal is logged only if vsync was
    // wanted, and the game goes on without it.
    if (sdl().GL_SetSwapInterval(m_options.vsync ? 1 : 0) != 0 && m_options.vsync)
        Log::Info("Vsync is not available: {0}", sdl().GetError());
    readDpi();

    // Haptics are optional: no device simply means no vibration.
    if (sdl().InitSubSystem(SDL_INIT_HAPTIC) == 0 && sdl().NumHaptics() > 0) {
        m_haptic = sdl().HapticOpen(0);
        // An opened device may still lack simple rumble, so Vibrate needs both the handle and this
        // flag.
        if (m_haptic) m_rumble = sdl().HapticRumbleInit(m_haptic) == 0;
    }
}

SdlPlatform::~SdlPlatform() {
    if (!m_ownsSdlVideo) return;
    // Teardown runs against the order of creation: device and context go before the window, and
    // the subsystems they depend on go last.
    if (m_haptic) sdl().HapticClose(m_haptic);
    if (m_context) sdl().GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) sdl().DestroyWindow(m_window);
    // The haptic subsystem is optional and may not have started, so it is asked about before being
    // closed.
    if (sdl().WasInit(SDL_INIT_HAPTIC)) sdl().QuitSubSystem(SDL_INIT_HAPTIC);
    sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlPlatform::readDpi() {
    float ddpi = 0.f;
    // SDL gives a negative index when it can't tell the display. The clamp below turns that into
    // display 0.
    int display = m_window ? sdl().GetWindowDisplayIndex(m_window) : 0;
    // Xvfb and the offscreen driver cannot say; 0 tells callers to use their fallback.
    if (sdl().GetDisplayDPI(std::max(0, display), &ddpi, nullptr, nullptr) == 0 && ddpi > 1.f) m_dpi = ddpi;
    else m_dpi = 0.f;
}

glm::ivec2 SdlPlatform::ScreenSize() const {
    // Without a window the requested size is returned, so callers still get usable dimensions
    // after a failed start.
    if (!m_window) return m_options.windowSize;
    int w = 0, h = 0;
    sdl().GL_GetDrawableSize(m_window, &w, &h);
    // If the drawable size comes back empty, the window size stands in for it, as if one screen
    // unit were one pixel.
    if (w <= 0 || h <= 0) sdl().GetWindowSize(m_window, &w, &h);
    return {w, h};
}

glm::ivec2 SdlPlatform::WindowSize() const {
    if (!m_window) return m_options.windowSize;
    int w = 0, h = 0;
    sdl().GetWindowSize(m_window, &w, &h);
    return {w, h};
}

ScreenRect SdlPlatform::SafeArea() const {
    // Desktop windows have no notches or rounded corners; a phone's browser says so in the page's insets.
    return BrowserPage::SafeArea(ScreenSize());
}

void SdlPlatform::Vibrate(HapticType type) {
    // Outside a browser, a missing device or missing rumble support makes this a silent no-op.
    if (!BrowserPage::InBrowser() && (!m_haptic || !m_rumble)) return;
    float strength = 0.5f;
    Uint32 ms = 30;
    switch (type) {
        case HapticType::Selection: strength = 0.3f; ms = 10; break;
        case HapticType::Light: strength = 0.4f; ms = 20; break;
        case HapticType::Medium: strength = 0.6f; ms = 35; break;
        case HapticType::Heavy: strength = 1.f; ms = 50; break;
        case HapticType::Success: strength = 0.7f; ms = 60; break;
        case HapticType::Warning: strength = 0.8f; ms = 70; break;
        case HapticType::Failure: strength = 1.f; ms = 90; break;
    }
    // The page takes only a duration, so strength has no effect there: Light and Heavy differ just
    // as 20 ms and 50 ms.
    if (BrowserPage::InBrowser()) BrowserPage::Vibrate(static_cast<int>(ms));
    else sdl().HapticRumblePlay(m_haptic, strength, ms);
}

std::string SdlPlatform::DefaultDataDir() const {
    if (BrowserPage::InBrowser()) return BrowserPage::DataDir();
    // GetPrefPath is a null pointer until the library has loaded, hence the check. A null result
    // falls through to the HOME folder below.
    if (char* p = sdl().Loaded() ? sdl().GetPrefPath("TidyTown", "TidyTown") : nullptr) {
        std::string path(p);
        // SDL allocated this string, so SDL's own free has to release it, after the copy is made.
        sdl().free(p);
        while (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
        return path;
    }
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.local/share/tidytown";
}

void SdlPlatform::Present() {
    if (m_window && m_context) sdl().GL_SwapWindow(m_window);
}

glm::vec2 SdlPlatform::mouseToPixels(int x, int y) const {
    glm::vec2 win = WindowSize();
    glm::vec2 px = ScreenSize();
    // The two sizes differ on high-density displays. A window of 540 x 960 with 1080 x 1920
    // drawable pixels gives a scale of 2 on both axes.
    glm::vec2 scale(win.x > 0 ? px.x / win.x : 1.f, win.y > 0 ? px.y / win.y : 1.f);
    // Half a unit aims at the middle of the screen unit, and y is flipped because SDL counts from
    // the top. At scale 2 and window height 960, a click at (0, 0) becomes (1, 1919).
    return {(static_cast<float>(x) + 0.5f) * scale.x, (win.y - static_cast<float>(y) - 0.5f) * scale.y};
}

// Finds a finger by device and finger id together. With create false an unknown finger gives -1,
// so a motion or release without a known press is dropped by the caller.
int SdlPlatform::pointerForFinger(std::int64_t touchId, std::int64_t fingerId, bool create) {
    for (const auto& f : m_fingers)
        if (f.touchId == touchId && f.fingerId == fingerId) return f.pointer;
    if (!create) return -1;
    // The smallest id not held by another finger or by the pressed mouse button.
    int id = 0;
    // With the mouse held, two fingers get 1 and 2; if the first lifts, the next new finger takes
    // 1 again. The search ends because only finitely many ids are in use.
    for (;; ++id) {
        bool used = (id == 0 && m_mouseDown);
        for (const auto& f : m_fingers) used = used || f.pointer == id;
        if (!used) break;
    }
    m_fingers.push_back({touchId, fingerId, id});
    return id;
}

void SdlPlatform::releaseFinger(std::int64_t touchId, std::int64_t fingerId) {
    std::erase_if(m_fingers, [&](const Finger& f) { return f.touchId == touchId && f.fingerId == fingerId; });
}

void SdlPlatform::pumpNativeEvents() {
    // Without SDL video there is no queue to read, but injected events still work because the base
    // class applies them after this call.
    if (!m_ownsSdlVideo) return;
    SDL_Event e;
    while (sdl().PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (Runtime* rt = Runtime::CurrentOrNull()) rt->RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    if (Runtime* rt = Runtime::CurrentOrNull()) rt->RequestQuit();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    pauseRuntime(true);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    pauseRuntime(false);
                } else if (e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    // A browser tab that is no longer shown (or a minimised window) stops the game's clock.
                    pauseRuntime(true);
                } else if (e.window.event == SDL_WINDOWEVENT_SHOWN) {
                    pauseRuntime(false);
                } else if (e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) {
                    readDpi();
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                pauseRuntime(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                pauseRuntime(false);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Other buttons never reach the pointer model, so they can't start or end pointer
                // 0.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                // This is remembered so that a finger landing while the button is down does not
                // get pointer 0.
                m_mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
                m_input.Apply(PointerEvent{m_mouseDown ? PointerEvent::Type::Down : PointerEvent::Type::Up, 0,
                                           mouseToPixels(e.button.x, e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                m_input.Apply(PointerEvent{PointerEvent::Type::Move, 0, mouseToPixels(e.motion.x, e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                glm::vec2 px = ScreenSize();
                // Finger coordinates are fractions of the window counted from the top. On a 1080 x
                // 1920 screen, (0.5, 0.25) becomes (540, 1440).
                glm::vec2 pos(e.tfinger.x * px.x, (1.f - e.tfinger.y) * px.y);
                // Only a press may create an entry. Motion and release look up the id that the
                // press was given.
                int id = pointerForFinger(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                PointerEvent::Type t = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                                       : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                                                : PointerEvent::Type::Move;
                m_input.Apply(PointerEvent{t, id, pos});
                // The id is freed only after its Up event has been applied with it. A later press
                // may then take the same id.
                if (e.type == SDL_FINGERUP) releaseFinger(e.tfinger.touchId, e.tfinger.fingerId);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Auto-repeat is dropped here, so holding a key sends one Down and, later, one Up.
                if (e.key.repeat) break;
                Key k = mapKey(e.key.keysym.sym);
                if (k != Key::Unknown)
                    m_input.Apply(KeyEvent{e.type == SDL_KEYDOWN ? KeyEventType::Down : KeyEventType::Up, k});
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace engine

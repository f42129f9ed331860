/*
 * Connects the game to its web page under Emscripten and supplies simple substitutes elsewhere. In
 * the browser, RunLoop stores its callbacks in one static Loop and hands control to the page,
 * which calls runFrame for each animation frame until the pacer reports the end. The hooks looked
 * up on Module are optional, so a page that lacks them still works. The native branch runs the
 * steps in a plain loop.
 */
#include "engine/platform/BrowserPage.h"

#include <string>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

namespace {

struct Loop {
    FramePacer::Step step;
    std::function<void()> done;
    // Emscripten's clock counts milliseconds and the pacer gets seconds: 1500 becomes 1.5.
    FramePacer pacer{FramePacer::Mode::RealTime, [] { return emscripten_get_now() / 1000.0; }};
    // RunLoop does not reset this, so a second loop does not call the first-frame hook again.
    bool shown = false;
};

void runFrame(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->pacer.AnimationFrame(loop->step)) {
        // The page's loading cover goes once the first frame is on the canvas.
        if (!loop->shown) EM_ASM({ if (Module.tidytownFirstFrame) Module.tidytownFirstFrame(); });
        loop->shown = true;
        return;
    }
    // Cancelled before `done` runs: afterwards it would stop the new loop that `done` may have
    // started.
    emscripten_cancel_main_loop();
    // `done` may start a new loop, which replaces the one in hand.
    auto done = std::move(loop->done);
    done();
    EM_ASM({ if (Module.tidytownEnded) Module.tidytownEnded(); });
}

}  // namespace

// clang-format off
EM_JS(double, pageSafeAreaInset, (int side), {
    return Module.tidytownSafeAreaInset ? Module.tidytownSafeAreaInset(side) : 0;
});
EM_JS(double, pageDevicePixelRatio, (), { return window.devicePixelRatio || 1; });
EM_JS(void, pageVibrate, (int ms), {
    if (navigator.vibrate) { try { navigator.vibrate(ms); } catch (e) {} }
});
EM_JS(void, pageSaveData, (), { if (Module.tidytownSaveData) Module.tidytownSaveData(); });
EM_JS(void, pagePublish, (const char* key, const char* json), {
    if (Module.tidytownPublish) Module.tidytownPublish(UTF8ToString(key), UTF8ToString(json));
});
// clang-format on

bool BrowserPage::InBrowser() { return true; }

void BrowserPage::RunLoop(FramePacer::Step step, std::function<void()> done, FramePacer::Mode mode) {
    // Lives as long as the page: the browser calls back into it every animation frame.
    static Loop loop;
    loop.step = std::move(step);
    loop.done = std::move(done);
    loop.pacer = FramePacer(mode, [] { return emscripten_get_now() / 1000.0; });
    // The 0 asks for the browser's animation frames instead of a fixed rate; the 1 leaves the
    // caller by a JavaScript throw, so code after this call does not run.
    emscripten_set_main_loop_arg(&runFrame, &loop, 0, 1);
}

ScreenRect BrowserPage::SafeArea(glm::ivec2 size) {
    const float ratio = static_cast<float>(pageDevicePixelRatio());
    const float top = static_cast<float>(pageSafeAreaInset(0)) * ratio;
    const float right = static_cast<float>(pageSafeAreaInset(1)) * ratio;
    const float bottom = static_cast<float>(pageSafeAreaInset(2)) * ratio;
    const float left = static_cast<float>(pageSafeAreaInset(3)) * ratio;
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    // Insets that would leave nothing (a broken page) count as none.
    if (left + right >= w || top + bottom >= h) return {0.f, 0.f, w, h};
    // The bottom inset is the rectangle's y, since the origin is bottom-left: a 1000 x 2000 screen
    // with insets of 100 at the top and 60 at the bottom gives {0, 60, 1000, 1840}.
    return {left, bottom, w - left - right, h - top - bottom};
}

void BrowserPage::Vibrate(int milliseconds) { pageVibrate(milliseconds); }

const char* BrowserPage::DataDir() { return "/data"; }

void BrowserPage::SaveDataDir() { pageSaveData(); }

void BrowserPage::Publish(std::string_view key, std::string_view json) {
    // A string_view need not end in a zero, which UTF8ToString relies on; the temporary copies add
    // it and live until the call returns.
    pagePublish(std::string(key).c_str(), std::string(json).c_str());
}

#else

bool BrowserPage::InBrowser() { return false; }

void BrowserPage::RunLoop(FramePacer::Step step, std::function<void()> done, FramePacer::Mode) {
    while (step(-1.f, true)) {
    }
    done();
}

ScreenRect BrowserPage::SafeArea(glm::ivec2 size) { return {0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)}; }

void BrowserPage::Vibrate(int) {}

const char* BrowserPage::DataDir() { return ""; }

void BrowserPage::SaveDataDir() {}

void BrowserPage::Publish(std::string_view, std::string_view) {}

#endif

}  // namespace engine

#pragma once
#include <functional>
#include <string_view>

#include "engine/platform/FramePacer.h"
#include "engine/platform/Platform.h"

namespace engine {

// What the game asks of the web page it runs in: the browser's frame loop, the page's safe-area
// insets, vibration, making the data folder durable, and a little state the page can read (the
// loading screen and the browser test watch it). Outside a browser every call is a harmless
// stand-in: the loop runs in place, there are no insets, nothing vibrates.
class BrowserPage {
public:
    // True in the WebAssembly build.
    static bool InBrowser();
    // Runs `step` (one game frame: its length in seconds, < 0 for the runtime's own clock, and
    // whether it is drawn) until it returns false, then `done`. In the browser the frames come
    // from the page's animation loop, paced by `mode` (see FramePacer), and this call never
    // returns (its stack stays alive); elsewhere every frame is drawn and uses the runtime's clock.
    static void RunLoop(FramePacer::Step step, std::function<void()> done, FramePacer::Mode mode);
    // The safe area in drawable pixels (bottom-left origin) of a `size` screen, from the page's
    // CSS safe-area insets scaled by the device pixel ratio; the whole screen outside a browser.
    static ScreenRect SafeArea(glm::ivec2 size);
    // Vibrates for `milliseconds` where the browser can (phones); otherwise nothing.
    static void Vibrate(int milliseconds);
    // The folder the page keeps in the browser's persistent storage (IndexedDB); empty outside.
    static const char* DataDir();
    // Copies the data folder to the browser's persistent storage (call after every commit).
    static void SaveDataDir();
    // Sets `key` of the page's state object to a JSON value (no-op outside a browser).
    static void Publish(std::string_view key, std::string_view json);
};

}  // namespace engine

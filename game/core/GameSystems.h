#pragma once

namespace engine {
class Runtime;
class Platform;
}  // namespace engine

namespace SDK {

// The game's engine systems in the game's one order. The app, the tests' worlds and the benchmarks
// all add them through here, so the order each frame stage runs its hooks in cannot drift between them.
class GameSystems {
public:
    // Which systems a world needs; whatever is left out keeps its place empty, the rest keep their order.
    struct Options {
        bool uiEvents = true;
        bool physics = true;
        // Navigation and animation, for levels whose characters walk.
        bool walkers = true;
        bool audioOutput = false;
        bool tweens = true;
        bool canvases = true;
        // The renderer draws into this platform's window; none means a world without drawing.
        engine::Platform* renderTo = nullptr;
        bool particles = true;
        bool commitPreferences = false;
        // Assets read on first use are read ahead at the end of light frames.
        bool readAhead = true;
    };

    // Adds the systems to `runtime`, which must be the current runtime; call it before the first frame.
    static void Add(engine::Runtime& runtime, const Options& options);
};

}  // namespace SDK

#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace app {

// Everything the command line can ask of a run; absent flags keep these defaults.
struct AppOptions {
    bool headless = false;
    std::optional<int> frames;        // stop after this many frames
    std::optional<int> autoplayLevels;
    std::optional<double> carelessRate;  // the player makes a person's mistakes at this rate, 0 to 1
    bool autoplayHints = false;       // the built-in player only shows its moves; real touches make them
    std::string screenshotFile;       // empty: no screenshot
    glm::ivec2 windowSize{540, 960};  // portrait, like a phone
    std::string dataDir;              // empty: the platform's default
    std::string contentDir;           // empty: the installed content
    std::optional<std::uint64_t> seed;
    std::optional<int> killAtFrame;   // crash tests: SIGKILL itself as this frame begins
    bool checkContent = false;
    bool frameStats = false;          // print min/median/p99/max frame CPU at exit
    bool help = false;
};

}  // namespace app

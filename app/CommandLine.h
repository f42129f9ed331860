#pragma once
#include <string>
#include <vector>

#include "app/AppOptions.h"

namespace app {

// Parses the `tidytown` command line. Values follow their flag (`--frames 120`) or an equals
// sign (`--frames=120`); a later flag overrides an earlier one.
class CommandLine {
public:
    // Larger windows are refused while parsing: GL drivers offer framebuffers up to 8192 or 16384
    // pixels a side, and a 16384x16384 one alone takes a gigabyte before the first frame.
    static constexpr int k_LargestWindowSide = 8192;
    struct Result {
        bool ok = false;
        AppOptions options;
        std::string error;  // one line naming the flag and what was wrong
    };

    // `args` excludes the program name.
    static Result Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace app

#pragma once
#include <string>
#include <vector>

namespace e2e {

// The shipped levels in play order, as the main scene's level manager lists them.
class ShippedLevels {
public:
    // Each level's prefab, relative to the content root.
    static std::vector<std::string> Files();
    // Each level's timer in seconds (0: none), in the same order.
    static std::vector<float> PlayingTimes();
};

}  // namespace e2e

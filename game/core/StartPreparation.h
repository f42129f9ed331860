#pragma once
#include <functional>
#include <vector>

namespace SDK {

// Work the game does while its first screen is still black, one piece a frame, before the first
// level is announced: pools build the holders the first level takes, so no frame builds many.
class StartPreparation {
public:
    // Does one piece of work; returns false when its owner had nothing left to do.
    using Step = std::function<bool()>;

    static void Add(const void* owner, Step step);
    static void Remove(const void* owner);
    // Runs one piece of the first owner with work left; false when none had any.
    static bool RunOne();

private:
    struct Entry {
        const void* owner = nullptr;
        Step step;
    };
    static std::vector<Entry>& entries();
};

}  // namespace SDK

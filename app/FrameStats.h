#pragma once
#include <ctime>
#include <string>
#include <vector>

namespace app {

// The CPU time of each frame of a run (this thread only, so other processes on a busy machine
// do not count), summed up as min, median, 99th percentile and max when the run ends.
class FrameStats {
public:
    struct Summary {
        std::size_t frames = 0;
        double minMs = 0.0;
        double medianMs = 0.0;
        double p99Ms = 0.0;
        double maxMs = 0.0;
        std::size_t maxFrame = 0;  // index of the slowest frame, from 0
    };

    void BeginFrame();
    void EndFrame();
    // Adds a frame measured elsewhere (milliseconds of CPU).
    void Add(double ms) { m_frameMs.push_back(ms); }
    Summary Summarise() const;
    // One line such as "Frame CPU over 600 frames: min 0.05 ms, median 0.21 ms, p99 1.30 ms, max 4.10 ms (frame 12)".
    std::string Report() const;

private:
    std::vector<double> m_frameMs;
    timespec m_start{};
};

}  // namespace app

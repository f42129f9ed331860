/*
 * Collects one CPU time per frame, from a BeginFrame and EndFrame pair or from Add, and reduces
 * the list to a summary on request.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

namespace {
// This clock advances only while the calling thread runs, so sleeping costs nothing, and
// BeginFrame and EndFrame must run on the same thread.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}
}  // namespace

void FrameStats::BeginFrame() { clock_gettime(CLOCK_THREAD_CPUTIME_ID, &m_start); }

void FrameStats::EndFrame() {
    const double start = static_cast<double>(m_start.tv_sec) * 1e3 + static_cast<double>(m_start.tv_nsec) * 1e-6;
    m_frameMs.push_back(std::max(0.0, threadCpuMs() - start));
}

FrameStats::Summary FrameStats::Summarise() const {
    Summary s;
    s.frames = m_frameMs.size();
    // With no frames the zeros stand; the code below needs at least one element.
    if (m_frameMs.empty()) return s;
    std::vector<double> sorted = m_frameMs;
    std::sort(sorted.begin(), sorted.end());
    // Nearest-rank percentiles: the value at or below which the share of frames lies.
    auto rank = [&](double share) {
        // For 150 frames and a share of 0.99 this is 148.5 rounded up to 149, so index 148.
        std::size_t r = static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(r, 1, sorted.size()) - 1];
    };
    s.minMs = sorted.front();
    s.medianMs = rank(0.5);
    s.p99Ms = rank(0.99);
    s.maxMs = sorted.back();
    // Searched in the unsorted list, where positions are still frame numbers; a tie gives the
    // earliest frame.
    s.maxFrame = static_cast<std::size_t>(std::max_element(m_frameMs.begin(), m_frameMs.end()) - m_frameMs.begin());
    return s;
}

std::string FrameStats::Report() const {
    Summary s = Summarise();
    char line[160];
    std::snprintf(line, sizeof line, "Frame CPU over %zu frames: min %.3f ms, median %.3f ms, p99 %.3f ms, max %.3f ms (frame %zu)",
                  s.frames, s.minMs, s.medianMs, s.p99Ms, s.maxMs, s.maxFrame);
    return line;
}

}  // namespace app

/*
 * Checks the frame-time summary twice: with exact figures for times added by hand, and with one
 * really measured frame, where only a positive time and the report's opening words can be
 * foreseen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/FrameStats.h"

using app::FrameStats;

struct StatsCase {
    const char* name;
    std::vector<double> frames;
    FrameStats::Summary expected;
};

// Nearest-rank percentiles over frames given in any order; one slow frame in a hundred is the p99.
TEST(FrameStats, SummarisesMinMedianP99AndMax) {
    std::vector<double> hundred;
    // Without the spikes at 37 and 80, 98 frames rise from 1.00 to 1.99. Rank 50 is therefore
    // frame 50 at 1.5 ms, because one spike lies before it; rank 99 is the 9.0 and rank 100 the
    // 50.0.
    for (int i = 0; i < 100; ++i) hundred.push_back(i == 37 ? 50.0 : (i == 80 ? 9.0 : 1.0 + i * 0.01));
    const StatsCase cases[] = {
        {"none", {}, {0, 0.0, 0.0, 0.0, 0.0, 0}},
        {"one", {2.5}, {1, 2.5, 2.5, 2.5, 2.5, 0}},
        {"unsorted odd", {3.0, 1.0, 2.0}, {3, 1.0, 2.0, 3.0, 3.0, 0}},
        {"even count takes the lower middle", {4.0, 1.0, 3.0, 2.0}, {4, 1.0, 2.0, 4.0, 4.0, 0}},
        {"hundred with two spikes", hundred, {100, 1.0, 1.0 + 50 * 0.01, 9.0, 50.0, 37}},
    };
    for (const StatsCase& c : cases) {
        FrameStats stats;
        for (double ms : c.frames) stats.Add(ms);
        FrameStats::Summary s = stats.Summarise();
        EXPECT_EQ(s.frames, c.expected.frames) << c.name;
        EXPECT_DOUBLE_EQ(s.minMs, c.expected.minMs) << c.name;
        EXPECT_DOUBLE_EQ(s.medianMs, c.expected.medianMs) << c.name;
        EXPECT_DOUBLE_EQ(s.p99Ms, c.expected.p99Ms) << c.name;
        EXPECT_DOUBLE_EQ(s.maxMs, c.expected.maxMs) << c.name;
        // maxFrame is the index in the order added, not in sorted order.
        EXPECT_EQ(s.maxFrame, c.expected.maxFrame) << c.name;
    }
}

TEST(FrameStats, MeasuresTheCpuOfTheFrameBetweenBeginAndEnd) {
    FrameStats stats;
    stats.BeginFrame();
    // volatile keeps the compiler from dropping the loop, which would leave almost no CPU time to
    // measure.
    volatile double sink = 0.0;
    for (int i = 0; i < 2000000; ++i) sink = sink + i * 0.5;
    stats.EndFrame();
    FrameStats::Summary s = stats.Summarise();
    ASSERT_EQ(s.frames, 1u);
    EXPECT_GT(s.maxMs, 0.0);
    EXPECT_EQ(stats.Report().rfind("Frame CPU over 1 frames: min ", 0), 0u) << stats.Report();
}

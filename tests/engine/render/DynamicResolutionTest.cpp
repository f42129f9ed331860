#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DynamicResolution.h"

using engine::DynamicResolution;

namespace {

struct Case {
    const char* name;
    std::vector<std::pair<int, float>> frames;  // (count, seconds each)
    float expected;
};

class DynamicResolutionCases : public ::testing::TestWithParam<Case> {};

TEST_P(DynamicResolutionCases, SettlesWhereTheFrameTimesLeadIt) {
    DynamicResolution resolution;
    for (auto [count, seconds] : GetParam().frames)
        for (int i = 0; i < count; ++i) resolution.AddFrame(seconds);
    EXPECT_NEAR(resolution.Scale(), GetParam().expected, 1e-4f);
}

constexpr float k60 = 1.f / 60.f;

INSTANTIATE_TEST_SUITE_P(
    Frames, DynamicResolutionCases,
    ::testing::Values(
        // A GPU that holds 60 frames a second keeps the full scene.
        Case{"AtVsync", {{600, k60}}, 1.f},
        // Half a second of slow frames is one step down; one slow frame among fast ones is none.
        Case{"OneSlowWindow", {{600, k60}, {5, 0.1f}}, 0.85f},
        Case{"OneSlowFrameIsNotEnough", {{600, k60}, {1, 0.1f}, {60, k60}}, 1.f},
        // A software GPU at 8 frames a second falls to the floor and stays there.
        Case{"SlowForeverStopsAtTheFloor", {{200, 0.125f}}, 0.5f},
        // Back at 60 frames a second the scene climbs back to full size, a step per window.
        Case{"RecoversWhenFast", {{200, 0.125f}, {300, k60}}, 0.5f + 10 * 0.05f},
        Case{"RecoversToFullOnly", {{200, 0.125f}, {3000, k60}}, 1.f},
        // Frames between the two thresholds hold the scale where it is.
        Case{"InBetweenHolds", {{5, 0.1f}, {600, 1.2f * k60}}, 0.85f},
        // Loading hitches, zero and negative times say nothing about drawing.
        Case{"HitchesAreSkipped", {{20, 2.f}, {20, 0.f}, {20, -1.f}}, 1.f}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

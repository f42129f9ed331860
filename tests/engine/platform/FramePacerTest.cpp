#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FramePacer.h"

using namespace engine;

namespace {

using Mode = FramePacer::Mode;

struct Played {
    float delta;
    bool render;
};

// A fake clock: animation frames start at given times, every game frame costs `stepCost`.
struct PacedRun {
    double clock = 0.0;
    std::vector<Played> lastFrame;

    void run(Mode mode, double stepCost, const std::vector<double>& frameStarts) {
        FramePacer pacer(mode, [this] { return clock; });
        for (double start : frameStarts) {
            clock = start;
            lastFrame.clear();
            pacer.AnimationFrame([&](float delta, bool render) {
                lastFrame.push_back({delta, render});
                clock += stepCost;
                return true;
            });
        }
    }
    double gameSeconds() const {
        double sum = 0.0;
        for (const Played& p : lastFrame) sum += p.delta;
        return sum;
    }
};

struct PacingCase {
    const char* name;
    Mode mode;
    double stepCost;
    std::vector<double> frameStarts;
    int steps;           // game frames played in the last animation frame
    double gameSeconds;  // the game time they add up to
};

class FramePacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacing, PlaysTheGameFramesThatFitAndDrawsOnlyTheLast) {
    const PacingCase& c = GetParam();
    PacedRun run;
    run.run(c.mode, c.stepCost, c.frameStarts);
    ASSERT_EQ(static_cast<int>(run.lastFrame.size()), c.steps);
    EXPECT_NEAR(run.gameSeconds(), c.gameSeconds, 1e-5);
    for (std::size_t i = 0; i < run.lastFrame.size(); ++i)
        EXPECT_EQ(run.lastFrame[i].render, i + 1 == run.lastFrame.size()) << "game frame " << i;
}

constexpr double kFrame = 1.0 / 60.0;

INSTANTIATE_TEST_SUITE_P(
    Cases, FramePacing,
    ::testing::Values(
        PacingCase{"RealTimeFirstFrameIsOneSixtieth", Mode::RealTime, 0.001, {0.0}, 1, kFrame},
        PacingCase{"RealTimeAtSixtyHertzOneFrameEach", Mode::RealTime, 0.001, {0.0, kFrame}, 1, kFrame},
        // A weak GPU's quarter-second frame is played in full, in frames the runtime will not cap.
        PacingCase{"RealTimeSlowFrameIsCaughtUp", Mode::RealTime, 0.001, {0.0, 0.25}, 3, 0.25},
        PacingCase{"RealTimeHiddenTabPlaysHalfASecondOnly", Mode::RealTime, 0.001, {0.0, 5.0}, 5, 0.5},
        // Game frames of 20 ms each: the third starts past the 30 ms catch-up budget and is the last.
        PacingCase{"RealTimeCatchUpStopsAtItsBudget", Mode::RealTime, 0.02, {0.0, 0.4}, 3, 0.3},
        PacingCase{"RealTimeClockGoingBackPlaysAnEmptyFrame", Mode::RealTime, 0.001, {1.0, 0.5}, 1, 0.0},
        // 2.5 ms game frames in a 12 ms budget: four undrawn (a fifth would not fit), then the drawn one.
        PacingCase{"FastFillsTheBudget", Mode::AsFastAsBudget, 0.0025, {0.0, 0.066}, 5, 5 * kFrame},
        PacingCase{"FastFreeFramesStopAtTheCap", Mode::AsFastAsBudget, 0.0, {0.0, 0.066}, FramePacer::kMaxStepsPerFrame,
                   FramePacer::kMaxStepsPerFrame * kFrame},
        // Animation frames 190 ms apart (a software GPU): at least 0.19 s is played, in whole frames.
        PacingCase{"FastKeepsUpWithSlowAnimationFrames", Mode::AsFastAsBudget, 0.0025, {0.0, 0.19}, 12, 12 * kFrame},
        // Game frames dearer than the budget still keep real time, at one drawn frame in twelve.
        PacingCase{"FastDearFramesStillKeepRealTime", Mode::AsFastAsBudget, 0.05, {0.0, 1.0, 1.2}, 12, 12 * kFrame},
        PacingCase{"FastLongGapPlaysAtMostTheCap", Mode::AsFastAsBudget, 0.0025, {0.0, 3.0}, FramePacer::kMaxStepsPerFrame,
                   FramePacer::kMaxStepsPerFrame * kFrame}),
    [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

// One dear game frame (a level being built) must not keep the budget unused afterwards.
TEST(FramePacerBudget, IsUsedAgainOnceFramesAreCheapAfterADearOne) {
    double clock = 0.0;
    int stepIndex = 0;
    FramePacer pacer(Mode::AsFastAsBudget, [&] { return clock; });
    auto frame = [&](double start) {
        clock = start;
        int played = 0;
        pacer.AnimationFrame([&](float, bool) {
            // Game frames cost 1 ms, but for one of 14 ms (over the 12 ms budget on its own).
            clock += ++stepIndex == 13 ? 0.014 : 0.001;
            ++played;
            return true;
        });
        return played;
    };
    EXPECT_EQ(frame(0.0), 12);  // eleven undrawn in the budget, then the drawn one
    EXPECT_EQ(frame(kFrame), 2);  // the dear one, then the drawn one
    frame(2 * kFrame);
    EXPECT_EQ(frame(3 * kFrame), 12);
}

class FramePacerStop : public ::testing::TestWithParam<Mode> {};

TEST_P(FramePacerStop, AStepThatEndsTheLoopEndsTheAnimationFrameAtOnce) {
    double clock = 0.0;
    FramePacer pacer(GetParam(), [&] { return clock; });
    ASSERT_TRUE(pacer.AnimationFrame([](float, bool) { return true; }));
    clock = 0.35;  // real time would play four game frames, fast mode up to its cap
    int played = 0;
    EXPECT_FALSE(pacer.AnimationFrame([&](float, bool) { return ++played < 2; }));
    EXPECT_EQ(played, 2);
}

INSTANTIATE_TEST_SUITE_P(Modes, FramePacerStop, ::testing::Values(Mode::RealTime, Mode::AsFastAsBudget));

}  // namespace

/*
 * Checks on which frames a coroutine routine resumes and what stops it. Runner's routines push
 * frame numbers or fixed marks into a list between their waits; a test starts one, steps the
 * runtime and compares the list. Starting runs the body at once up to its first wait, and the rest
 * runs inside later steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {
class Runner : public Behaviour {
public:
    std::vector<std::int64_t> marks;
    Routine Frames() {
        marks.push_back(Time::FrameCount());
        co_await WaitFrames{1};
        marks.push_back(Time::FrameCount());
        co_await WaitFrames{3};
        marks.push_back(Time::FrameCount());
    }
    Routine Seconds(float s) {
        co_await WaitSeconds{s};
        marks.push_back(Time::FrameCount());
    }
    Routine Realtime(float s) {
        co_await WaitRealtime{s};
        marks.push_back(Time::FrameCount());
    }
    Routine Child() {
        // 100 and 101 stand apart from the frame numbers, so the child's progress is visible in
        // the shared list.
        marks.push_back(100);
        co_await WaitFrames{2};
        marks.push_back(101);
    }
    Routine Parent() {
        co_await Child();
        // The offset keeps this mark distinct and still shows the frame: 203 is frame 3.
        marks.push_back(200 + Time::FrameCount());
    }
};
}  // namespace

class RoutineTest : public ::testing::Test {
protected:
    Runtime runtime;
    Runner* runner = runtime.GetScene().CreateNode("n")->AddComponent<Runner>();
};

TEST_F(RoutineTest, WaitFramesResumesOnLaterFrames) {
    runtime.Step();  // frame 1
    runner->StartRoutine(runner->Frames());
    EXPECT_EQ(runner->marks, (std::vector<std::int64_t>{1})) << "runs synchronously up to its first wait";
    runtime.RunFrames(5);
    // Started on frame 1, it waits one frame and resumes on 2, then waits three and resumes on 5.
    EXPECT_EQ(runner->marks, (std::vector<std::int64_t>{1, 2, 5}));
}

TEST_F(RoutineTest, ScaledAndUnscaledWaitsUnderTimeScale) {
    Time::SetTimeScale(0.5f);
    runner->StartRoutine(runner->Seconds(0.5f));   // needs 1 s of real time at half speed
    runner->StartRoutine(runner->Realtime(0.5f));  // 30 frames
    runtime.RunFrames(90);
    // The order is the reverse of starting. Realtime needs 0.5 s, or 30 frames of 1/60 s, while
    // Seconds gains only half of each frame and needs 60.
    ASSERT_EQ(runner->marks.size(), 2u);
    EXPECT_EQ(runner->marks[0], 30);
    EXPECT_EQ(runner->marks[1], 60);
}

TEST_F(RoutineTest, ScaledWaitNeverEndsAtTimeScaleZero) {
    Time::SetTimeScale(0.f);
    runner->StartRoutine(runner->Seconds(0.1f));
    runtime.RunFrames(120);
    EXPECT_TRUE(runner->marks.empty());
}

TEST_F(RoutineTest, DisablingTheOwnerStopsItsRoutines) {
    runner->StartRoutine(runner->Frames());
    runner->SetEnabled(false);
    runtime.RunFrames(10);
    // The one mark comes from the part that ran inside StartRoutine, before the owner was
    // disabled.
    EXPECT_EQ(runner->marks.size(), 1u);
    runner->SetEnabled(true);
    runtime.RunFrames(10);
    EXPECT_EQ(runner->marks.size(), 1u) << "a stopped routine does not come back";
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    runner->StartRoutine(runner->Frames());
    Object::Destroy(runner->GetNode());
    runtime.RunFrames(10);
    EXPECT_EQ(runtime.Routines().Count(), 0u);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItToItsEnd) {
    runtime.Step();
    runner->StartRoutine(runner->Parent());
    EXPECT_EQ(runner->marks, (std::vector<std::int64_t>{100}));
    runtime.RunFrames(3);
    // The child starts on frame 1 and ends on frame 3, and the parent goes on within that same
    // frame.
    EXPECT_EQ(runner->marks, (std::vector<std::int64_t>{100, 101, 203}));
}

TEST_F(RoutineTest, InactiveBehaviourCannotStartRoutines) {
    runner->GetNode()->SetActive(false);
    // Calling Frames() only creates the coroutine. Its body has not begun when StartRoutine turns
    // it down, so even the mark before the first wait is missing.
    runner->StartRoutine(runner->Frames());
    EXPECT_TRUE(runner->marks.empty());
}

/*
 * Tests one-shot delayed calls by running a fixed number of frames and noting when the callback
 * fires. The fixture's count() callback records the number of calls and the frame of the last one.
 * The expected frames rest on steps of 1/60 second, so 0.5 seconds are due on frame 30.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/tween/NodeTweens.h"

using namespace engine;

class DelayedCallTest : public ::testing::Test {
protected:
    Runtime runtime;
    TweenManager* manager = runtime.AddSystem<TweenManager>();
    int calls = 0;
    std::int64_t calledAt = -1;
    std::function<void()> count() {
        return [this] {
            ++calls;
            calledAt = Time::FrameCount();
        };
    }
};

TEST_F(DelayedCallTest, FiresOnceWhenItsTimeHasPassed) {
    TweenHandle h = DelayedCall(0.5f, count());
    // 29 frames make about 0.483 seconds, just short of the delay; the 40 that follow would also
    // reveal a second call.
    runtime.RunFrames(29);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(h.IsActive());
    runtime.RunFrames(40);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledAt, 30);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(DelayedCallTest, IgnoringTheTimeScaleFiresWhileTheGameIsPausedOtherwiseNot) {
    Time::SetTimeScale(0.f);
    int scaled = 0;
    DelayedCall(0.25f, [&] { ++scaled; });
    DelayedCall(0.25f, count()).SetIgnoreTimeScale(true);
    runtime.RunFrames(120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledAt, 15);
    EXPECT_EQ(scaled, 0);
    EXPECT_EQ(manager->ActiveCount(), 1);
    // No scaled time passed during the 120 paused frames, so the call still needs its full 0.25
    // seconds, or 15 frames.
    Time::SetTimeScale(1.f);
    runtime.RunFrames(15);
    EXPECT_EQ(scaled, 1);
}

TEST_F(DelayedCallTest, KilledWithoutCompletionItNeverCallsWithCompletionItCallsAtOnce) {
    TweenHandle a = DelayedCall(0.5f, count());
    runtime.RunFrames(10);
    a.Kill();
    runtime.RunFrames(60);
    EXPECT_EQ(calls, 0);

    TweenHandle b = DelayedCall(0.5f, count());
    runtime.RunFrames(10);
    b.Kill(true);
    EXPECT_EQ(calls, 1);
    // 10 + 60 + 10 frames have run by now, so the call came from Kill itself.
    EXPECT_EQ(calledAt, 80);
    runtime.RunFrames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCallTest, TiedToATargetItDiesWithItAndIsKilledWithItsTweens) {
    Node* a = runtime.GetScene().CreateNode("a");
    Node* b = runtime.GetScene().CreateNode("b");
    DelayedCall(0.2f, count(), a);
    DelayedCall(0.2f, count(), b);
    Object::Destroy(a);
    // Five frames are less than the 12 that 0.2 seconds take, so the call tied to b is still
    // pending and can be killed.
    runtime.RunFrames(5);
    EXPECT_EQ(Tweens::Kill(b), 1);
    runtime.RunFrames(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(manager->ActiveCount(), 0);
}

TEST_F(DelayedCallTest, ADelayedCallMayStartTheNextOne) {
    std::vector<std::int64_t> frames;
    // The lambda refers to chain by reference to schedule itself again, so chain must outlive the
    // frames run below.
    std::function<void()> chain = [&] {
        frames.push_back(Time::FrameCount());
        if (frames.size() < 3) DelayedCall(0.1f, chain);
    };
    DelayedCall(0.1f, chain);
    runtime.RunFrames(60);
    // Each one starts counting on the frame after the one that made it: six frames apart.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{6, 12, 18}));
}

TEST_F(DelayedCallTest, ANewSceneDropsPendingCalls) {
    // Due on frame 6 if it survived, well within the 30 frames run.
    DelayedCall(0.1f, count()).SetIgnoreTimeScale(true);
    runtime.ClearScene();
    runtime.RunFrames(30);
    EXPECT_EQ(calls, 0);
}

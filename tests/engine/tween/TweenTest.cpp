/*
 * Covers the behaviour shared by all tweens: timing, delay, start and end modes, loops, pausing,
 * killing, callbacks, time scale, value types and the lifetime of targets. Most tests animate a
 * float in the fixture through a getter and a setter and read it after a known number of frames.
 * Others use nodes or local variables to show that the same rules hold for other targets and
 * types. The last test has no manager and shows what the factories do then.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/NodeTweens.h"

using namespace engine;

// The fixture adds the manager, so a test of its absence cannot use it.
class TweenTest : public ::testing::Test {
protected:
    Runtime runtime;
    TweenManager* manager = runtime.AddSystem<TweenManager>();
    float value = 0.f;

    // Leaves the ease at its default, so tests that expect straight-line values set Ease::Linear
    // themselves. The getter lets a tween read its start late, when it begins to play, which the
    // delay tests depend on.
    TweenHandle floatTo(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](const float& v) { value = v; }, end, duration);
    }
};

TEST_F(TweenTest, PlaysOverItsDurationWithTheDefaultOutQuadAndCompletesOnce) {
    int completions = 0;
    TweenHandle h = floatTo(10.f, 1.f).OnComplete([&] { ++completions; });
    EXPECT_TRUE(h.IsActive());
    runtime.RunFrames(30);
    // Out-quad is 1 - (1 - t)^2, so at t = 0.5 it gives 0.75, and 0.75 * 10 = 7.5.
    EXPECT_NEAR(value, 7.5f, 1e-3f) << "out-quad is at 0.75 half way";
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(completions, 0);
    runtime.RunFrames(30);
    EXPECT_EQ(value, 10.f) << "lands exactly on the end value after 60 frames of 1/60 s";
    EXPECT_EQ(completions, 1);
    runtime.RunFrames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    // A handle to a finished tween is inert, not dangling.
    h.SetEase(Ease::InBack).SetLoops(3).Kill(true);
    // The calls on the finished handle neither start the tween again nor complete it a second
    // time.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(manager->ActiveCount(), 0);
}

TEST_F(TweenTest, DelayHoldsTheStartAndTheStartIsReadWhenTheDelayEnds) {
    TweenHandle h = floatTo(10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    runtime.RunFrames(15);
    EXPECT_EQ(value, 0.f);
    value = 4.f;  // changed during the delay: the tween starts from here
    // The first 15 frames here use up the rest of the delay and the other 30 are half of the
    // tween: 4 + (10 - 4) * 0.5 = 7. A start read at creation would give 5.
    runtime.RunFrames(15 + 30);
    EXPECT_NEAR(value, 7.f, 1e-3f);
    runtime.RunFrames(30);
    EXPECT_EQ(value, 10.f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, RelativeFromAndSnappingShapeStartAndEnd) {
    struct Case {
        const char* name;
        std::function<void(TweenHandle&)> setup;
        float initial;
        float atHalf;  // linear, 1 s
        float atEnd;
    };
    // The end passed in is 4 for each case. Relative goes from 2 to 2 + 4 = 6, From goes from 4 to
    // 2, and both together go from 6 to 2. From(-4) crosses 0 half way to 4. Snapping turns the
    // middle between 0.3 and 4, which is 2.15, into 2.
    const Case cases[] = {
        {"relative end is an offset", [](TweenHandle& h) { h.SetRelative(); }, 2.f, 4.f, 6.f},
        {"From() plays from the end back to the current value", [](TweenHandle& h) { h.From(); }, 2.f, 3.f, 2.f},
        {"relative From() starts at current + end", [](TweenHandle& h) { h.SetRelative().From(); }, 2.f, 4.f, 2.f},
        {"From(value) starts there", [](TweenHandle& h) { h.From(-4.f); }, 2.f, 0.f, 4.f},
        {"snapping rounds", [](TweenHandle& h) { h.SetSnapping(); }, 0.3f, 2.f, 4.f},
    };
    for (const auto& c : cases) {
        value = c.initial;
        TweenHandle h = floatTo(4.f, 1.f).SetEase(Ease::Linear);
        c.setup(h);
        runtime.RunFrames(30);
        EXPECT_NEAR(value, c.atHalf, 1e-3f) << c.name;
        // One frame more than the second half needs, so the tween is over before the next case
        // sets value again.
        runtime.RunFrames(31);
        EXPECT_NEAR(value, c.atEnd, 1e-6f) << c.name;
        EXPECT_FALSE(h.IsActive()) << c.name;
    }
}

TEST_F(TweenTest, FromShowsItsStartAtOnceEvenDuringADelay) {
    value = 1.f;
    floatTo(5.f, 1.f).SetDelay(1.f).From(3.f);
    // No frame has run yet, so From itself wrote the start. Without that, the old value of 1 would
    // be visible for the whole delay.
    EXPECT_EQ(value, 3.f);
    runtime.RunFrames(30);
    EXPECT_EQ(value, 3.f);
}

TEST_F(TweenTest, LoopTypesRestartYoyoAndIncrement) {
    struct Case {
        LoopType type;
        const char* name;
        // At this point Restart and Yoyo both read 0.5, so it cannot tell them apart. That is why
        // the value at 1.25 rounds is taken as well: there Restart is at 0.25 and Yoyo, on its way
        // back, at 0.75.
        float at1_5;  // 1.5 rounds in (linear 0 -> 1, 1 s per round)
        float atEnd;  // after 3 rounds
    };
    const Case cases[] = {
        {LoopType::Restart, "Restart", 0.5f, 1.f},
        {LoopType::Yoyo, "Yoyo", 0.5f, 1.f},
        {LoopType::Incremental, "Incremental", 1.5f, 3.f},
    };
    for (const auto& c : cases) {
        value = 0.f;
        int completions = 0;
        TweenHandle h = floatTo(1.f, 1.f).SetEase(Ease::Linear).SetLoops(3, c.type).OnComplete([&] { ++completions; });
        // A second is 60 frames, so 75 frames end a quarter into the second round.
        runtime.RunFrames(75);  // 1.25 rounds
        float at1_25 = value;
        runtime.RunFrames(15);
        EXPECT_NEAR(value, c.at1_5, 1e-3f) << c.name;
        if (c.type == LoopType::Yoyo) {
            EXPECT_NEAR(at1_25, 0.75f, 1e-3f) << "the second round runs backwards";
        } else {
            EXPECT_NEAR(at1_25, c.at1_5 - 0.25f, 1e-3f) << c.name;
        }
        // At 1.5 rounds one has been finished; the round in progress does not count.
        EXPECT_EQ(h.CompletedLoops(), 1) << c.name;
        runtime.RunFrames(90);
        // An odd number of yoyo rounds ends at the end value: 0 to 1, back to 0, and to 1 again.
        EXPECT_NEAR(value, c.atEnd, 1e-5f) << c.name;
        EXPECT_EQ(completions, 1) << c.name << ": on-complete runs after the last round only";
        EXPECT_FALSE(h.IsActive()) << c.name;
    }
}

TEST_F(TweenTest, AnEndlessLoopIsStillRunningAfterManyLoops) {
    int completions = 0;
    TweenHandle h = floatTo(1.f, 0.1f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
    runtime.RunFrames(6000);  // 100 s: a thousand rounds
    EXPECT_TRUE(h.IsPlaying());
    // The bound lies below the exact 1000 because 6000 added frame times may round a little
    // differently.
    EXPECT_GE(h.CompletedLoops(), 990);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::PlayingCount(), 1);
    EXPECT_GE(value, 0.f);
    EXPECT_LE(value, 1.f);
}

TEST_F(TweenTest, KillWithoutCompletionStopsWhereItIsAndNeverCallsOnComplete) {
    int completions = 0;
    TweenHandle h = floatTo(10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    runtime.RunFrames(30);
    h.Kill();
    // Kept so that the later comparison can be exact: after the kill not even a tiny write may
    // happen.
    float stopped = value;
    EXPECT_NEAR(stopped, 5.f, 1e-3f);
    EXPECT_FALSE(h.IsActive());
    runtime.RunFrames(60);
    EXPECT_EQ(value, stopped);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithCompletionJumpsToTheEndAndCallsOnCompleteOnce) {
    int completions = 0;
    float seenAtCompletion = -1.f;
    // The value is recorded inside the callback, since a check after Kill could not tell whether
    // the last write came before or after it.
    TweenHandle h = floatTo(10.f, 1.f).SetLoops(3, LoopType::Yoyo).OnComplete([&] {
        ++completions;
        seenAtCompletion = value;
    });
    runtime.RunFrames(10);
    // The jump goes to the end of the last round, not of the current one. With two yoyo rounds
    // that would be the start value, 0.
    h.Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(seenAtCompletion, 10.f) << "three yoyo rounds end at the end value, before on-complete runs";
    // The tween is already complete, so this second kill must do nothing.
    h.Kill(true);
    runtime.RunFrames(120);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 10.f);

    // A tween that never started completes too: it reads its start, then jumps.
    value = 0.f;
    TweenHandle delayed = floatTo(3.f, 1.f).SetDelay(5.f).SetRelative();
    // Killing during the delay still reads the start first, so the relative end is 0 + 3. The 5 s
    // delay is skipped.
    delayed.Kill(true);
    EXPECT_EQ(value, 3.f);
}

TEST_F(TweenTest, KillByTargetIdAndAllWithAndWithoutCompletion) {
    Node* a = runtime.GetScene().CreateNode("a");
    Node* b = runtime.GetScene().CreateNode("b");
    int aDone = 0, bDone = 0;
    Tweens::Move(a, {1, 0, 0}, 1.f).OnComplete([&] { ++aDone; });
    Tweens::Scale(a, 2.f, 1.f).OnComplete([&] { ++aDone; });
    Tweens::Move(b, {0, 5, 0}, 1.f).SetId("b-move").OnComplete([&] { ++bDone; });
    // Six of 60 frames leave all three tweens in the middle, so a completed kill and a plain one
    // give different results.
    runtime.RunFrames(6);
    EXPECT_EQ(Tweens::PlayingCount(), 3);
    EXPECT_TRUE(Tweens::IsTweening(a));

    // Returns how many tweens were killed and finishes both: each writes its end value and runs
    // its on-complete.
    EXPECT_EQ(Tweens::Kill(a, true), 2);
    EXPECT_EQ(aDone, 2);
    EXPECT_EQ(a->Position(), glm::vec3(1, 0, 0));
    EXPECT_EQ(a->LocalScale(), glm::vec3(2.f));
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::PlayingCount(), 1);

    EXPECT_EQ(Tweens::KillId("other"), 0);
    // Killed without completion, so b stays short of its goal and its callback does not run.
    EXPECT_EQ(Tweens::KillId("b-move"), 1);
    EXPECT_EQ(bDone, 0);
    EXPECT_LT(b->Position().y, 5.f);
    EXPECT_EQ(Tweens::PlayingCount(), 0);

    Tweens::Move(a, {0, 0, 0}, 1.f);
    Tweens::Move(b, {0, 0, 0}, 1.f);
    // A delayed call is managed like a tween, so it is included in the count and in KillAll.
    DelayedCall(1.f, [] {});
    EXPECT_EQ(Tweens::PlayingCount(), 3) << "tweens count from their creation";
    EXPECT_EQ(Tweens::KillAll(), 3);
    EXPECT_EQ(Tweens::PlayingCount(), 0);
}

TEST_F(TweenTest, PausedTweensHoldAndCountAsActiveNotPlaying) {
    TweenHandle h = floatTo(1.f, 1.f).SetEase(Ease::Linear);
    runtime.RunFrames(30);
    h.Pause();
    // These frames must not count towards the tween. It plays 30 frames before and 30 after them
    // and ends exactly on time, 90 frames after its creation.
    runtime.RunFrames(30);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_EQ(manager->ActiveCount(), 1);
    EXPECT_EQ(manager->PlayingCount(), 0);
    h.Play();
    runtime.RunFrames(30);
    EXPECT_EQ(value, 1.f);
}

TEST_F(TweenTest, IgnoreTimeScaleRunsOnUnscaledTime) {
    float scaled = 0.f, unscaled = 0.f;
    Tweens::Float(0.f, 1.f, 1.f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
    Tweens::Float(0.f, 1.f, 1.f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetIgnoreTimeScale();
    Time::SetTimeScale(0.f);
    runtime.RunFrames(30);
    EXPECT_EQ(scaled, 0.f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
    Time::SetTimeScale(2.f);
    // At double speed 15 frames are 0.5 s of scaled time, and the scaled tween had not moved
    // before. The other one has now had 30 + 15 frames of real time, 45/60 = 0.75.
    runtime.RunFrames(15);
    EXPECT_NEAR(scaled, 0.5f, 1e-3f);
    EXPECT_NEAR(unscaled, 0.75f, 1e-3f);
}

TEST_F(TweenTest, TargetDestroyedMidTweenDropsItSilently) {
    Node* node = runtime.GetScene().CreateNode("doomed");
    int writes = 0, completions = 0;
    // The setter never touches the node, so the target argument alone ties this tween to the
    // node's life.
    Tweens::To([] { return 0.f; }, [&](const float&) { ++writes; }, 1.f, 1.f, node).OnComplete([&] { ++completions; });
    TweenHandle move = Tweens::Move(node, {3, 3, 3}, 1.f).OnComplete([&] { ++completions; });
    // Endless, so it can leave the manager here only because its target goes.
    TweenHandle punch = Tweens::PunchScale(node, {1, 1, 1}, 1.f).SetLoops(-1);
    runtime.RunFrames(20);
    EXPECT_EQ(writes, 20);
    Object::Destroy(node);
    // The node lives to the end of this frame but its tweens already stop: it is about to go.
    runtime.RunFrames(1);
    EXPECT_EQ(writes, 20);
    runtime.RunFrames(60);
    EXPECT_EQ(writes, 20);
    // Being dropped is not completing, so no on-complete may run. Code that waits for that
    // callback will not hear of a destroyed target.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(punch.IsActive());
    EXPECT_EQ(manager->ActiveCount(), 0);
    EXPECT_EQ(Tweens::Kill(node), 0) << "a dead target has nothing left to kill";
}

TEST_F(TweenTest, TweensStartedInsideCallbacksBeginOnTheNextFrame) {
    float second = 0.f;
    floatTo(1.f, 0.5f).OnComplete([&] {
        // Lasts exactly one frame. If it were advanced in the step that created it, it would
        // already read 1 at the first check.
        Tweens::Float(0.f, 1.f, 1.f / 60.f, [&](float v) { second = v; }).SetEase(Ease::Linear);
    });
    runtime.RunFrames(30);
    EXPECT_EQ(second, 0.f) << "created during the tween step: not advanced in the same step";
    runtime.RunFrames(1);
    EXPECT_EQ(second, 1.f);
}

TEST_F(TweenTest, OnUpdateRunsEveryFrameAfterTheValueIsWritten) {
    std::vector<float> updates;
    // Copies the value seen by the callback. The third of 6 updates reads 0.5 and the last reads
    // the end value, which shows that each frame's write comes first.
    floatTo(1.f, 0.1f).SetEase(Ease::Linear).OnUpdate([&] { updates.push_back(value); });
    runtime.RunFrames(10);
    ASSERT_EQ(updates.size(), 6u);
    EXPECT_NEAR(updates[2], 0.5f, 1e-3f);
    EXPECT_EQ(updates.back(), 1.f);
}

TEST_F(TweenTest, ColourAndQuaternionValues) {
    glm::vec4 colour(1, 0, 0, 1);
    glm::quat rot(1, 0, 0, 0);
    const glm::quat end = glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0));
    Tweens::To([&] { return colour; }, [&](const glm::vec4& c) { colour = c; }, glm::vec4(0, 0, 1, 0), 1.f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return rot; }, [&](const glm::quat& q) { rot = q; }, end, 1.f).SetEase(Ease::Linear);
    runtime.RunFrames(30);
    // Each channel is interpolated on its own, alpha included, which goes from 1 to 0.
    EXPECT_NEAR(colour.r, 0.5f, 1e-3f);
    EXPECT_NEAR(colour.b, 0.5f, 1e-3f);
    EXPECT_NEAR(colour.a, 0.5f, 1e-3f);
    // The quaternion stands for 90 degrees at the end, so half the time must give half the angle.
    EXPECT_NEAR(glm::degrees(glm::angle(rot)), 45.f, 0.1f) << "quaternions slerp at constant angular speed";
    runtime.RunFrames(30);
    EXPECT_EQ(colour, glm::vec4(0, 0, 1, 0));
    EXPECT_NEAR(glm::dot(rot, end), 1.f, 1e-6f);
}

TEST_F(TweenTest, GenericPunchOfA2DValueSpringsBackExactly) {
    // What a UI anchored-position shake is built from: a vec2 through its getter and setter.
    glm::vec2 anchored(120.5f, -33.25f);
    float lowest = anchored.x;
    Tweens::Punch([&] { return anchored; }, [&](const glm::vec2& p) { anchored = p; }, glm::vec2(5.f, 0.f), 0.5f, 2, 1.f)
        .OnUpdate([&] { lowest = std::min(lowest, anchored.x); });
    // 15 of 30 frames: still inside the first push, on the positive side of the start.
    runtime.RunFrames(15);
    EXPECT_GT(anchored.x, 120.5f);
    runtime.RunFrames(20);
    // Checked after 35 frames, when the punch is over. The comparison is exact because even a tiny
    // remainder would add up over repeated punches.
    EXPECT_EQ(anchored, glm::vec2(120.5f, -33.25f));
    // With vibrato 2 and elasticity 1 the swing back reaches half of the push, 2.5, so more than 2
    // leaves room for a peak between two frames.
    EXPECT_LT(lowest, 120.5f - 2.f) << "the second swing crosses back past the start";
}

TEST_F(TweenTest, FromWithAValueOfAnotherTypeIsIgnoredWithAWarning) {
    Log::Capture capture;
    value = 1.f;
    floatTo(2.f, 1.f).From(glm::vec3(9.f));
    // A matching From would have written its value at once, so the unchanged 1 shows that the call
    // was ignored.
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
}

TEST(TweenWithoutManagerTest, FactoriesLogOnceAndReturnInertHandles) {
    Runtime runtime;
    Node* node = runtime.GetScene().CreateNode("n");
    Log::Capture capture;
    // The chained setters run on an inert handle and must accept that, so callers need not check
    // whether a manager exists.
    TweenHandle h = Tweens::Move(node, {1, 1, 1}, 1.f).SetEase(Ease::Linear).OnComplete([] {});
    TweenHandle d = DelayedCall(0.1f, [] {}).SetIgnoreTimeScale(true);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(d.IsActive());
    h.Kill(true);
    // Long enough for the 0.1 s delayed call to have come due, had it been scheduled.
    runtime.RunFrames(10);
    EXPECT_EQ(node->Position(), glm::vec3(0.f));
    // Two factories were called, but one error is expected: the message is not repeated for each
    // call.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains("There is no TweenManager: tweens and delayed calls do nothing.", LogLevel::Error));
}

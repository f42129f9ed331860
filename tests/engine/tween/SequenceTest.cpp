/*
 * Builds sequences of relative float steps and timestamped callbacks, then steps a Runtime and
 * checks where the value stands and in which frame each callback ran. The steps share one float in
 * the fixture, so its value tells which steps have run and how far. Callbacks append to a shared
 * list, whose order is the order of execution. The tests cover building, looping, easing, killing,
 * nesting and the ownership of steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/tween/NodeTweens.h"

using namespace engine;

// The steps and marks capture this and work on value and calls, so a test that plays several
// sequences must reset both in between.
class SequenceTest : public ::testing::Test {
protected:
    Runtime runtime;
    TweenManager* manager = runtime.AddSystem<TweenManager>();
    float value = 0.f;
    std::vector<std::string> calls;

    // A relative step ends at its start plus by, and the start is read when the step begins. That
    // is why appended steps continue from each other instead of all starting at the value present
    // when the sequence was built.
    TweenHandle floatBy(float by, float duration) {
        return Tweens::To([this] { return value; }, [this](const float& v) { value = v; }, by, duration)
            .SetRelative()
            .SetEase(Ease::Linear);
    }
    std::function<void()> mark(std::string name) {
        // The frame number is read when the callback runs, not when it is made, so an entry such
        // as "lap@30" records the moment of the call. The name is captured by copy because the
        // callback outlives the parameter.
        return [this, name] { calls.push_back(name + "@" + std::to_string(Time::FrameCount())); };
    }
};

TEST_F(SequenceTest, DurationIsTheEndOfTheLastElement) {
    struct Case {
        const char* name;
        std::function<void(SequenceHandle&)> build;
        float duration;
    };
    auto t = [this](float d) { return floatBy(1.f, d); };
    // A delay counts once and loops multiply: 0.25 + 2 * 0.5 = 1.25. An insert ends at its time
    // plus its own length, 3 + 0.25, unless something else ends later. A prepended interval adds
    // to what follows, 0.5 + 1 = 1.5.
    const Case cases[] = {
        {"appends add up", [&](SequenceHandle& s) { s.Append(t(1.f)).Append(t(0.5f)); }, 1.5f},
        {"a join runs beside the last step", [&](SequenceHandle& s) { s.Append(t(1.f)).Join(t(0.25f)); }, 1.f},
        {"a longer join extends it", [&](SequenceHandle& s) { s.Append(t(0.5f)).Join(t(2.f)); }, 2.f},
        {"insert at a time", [&](SequenceHandle& s) { s.Append(t(1.f)).Insert(3.f, t(0.25f)); }, 3.25f},
        {"a trailing interval counts", [&](SequenceHandle& s) { s.Append(t(1.f)).AppendInterval(0.5f); }, 1.5f},
        {"a step's delay and loops count",
         [&](SequenceHandle& s) { s.Append(t(0.5f).SetDelay(0.25f).SetLoops(2)); }, 1.25f},
        {"a prepended interval shifts everything",
         [&](SequenceHandle& s) { s.Append(t(1.f)).PrependInterval(0.5f).AppendCallback([] {}); }, 1.5f},
        {"a callback alone takes no time", [&](SequenceHandle& s) { s.InsertCallback(0.75f, [] {}); }, 0.75f},
    };
    for (const auto& c : cases) {
        SequenceHandle s = Tweens::Sequence();
        c.build(s);
        EXPECT_FLOAT_EQ(s.Duration(), c.duration) << c.name;
        // No frame is run here, so the sequence has to be removed by hand to keep it from staying
        // in the manager during later cases.
        s.Kill();
    }
}

TEST_F(SequenceTest, StepsRunInTurnEachFromWhereThePreviousLeftTheValue) {
    // The steps end at 0.5 and 1 s, the interval at 1.5 s and the last step at 2 s. The checks
    // come after 15, 45, 75 and 105 frames, each in the middle of one of these parts. At 45
    // frames, for example, the value is 1 + 2 * 0.5 = 2.
    Tweens::Sequence().Append(floatBy(1.f, 0.5f)).Append(floatBy(2.f, 0.5f)).AppendInterval(0.5f).Append(floatBy(-3.f, 0.5f));
    runtime.RunFrames(15);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    runtime.RunFrames(30);
    EXPECT_NEAR(value, 2.f, 1e-4f) << "the second step starts from 1";
    runtime.RunFrames(30);
    EXPECT_NEAR(value, 3.f, 1e-4f) << "held during the interval";
    runtime.RunFrames(30);
    EXPECT_NEAR(value, 1.5f, 1e-4f);
    // Passes frame 120, the end of the timeline, by 5 frames, so the sequence must have removed
    // itself.
    runtime.RunFrames(20);
    EXPECT_NEAR(value, 0.f, 1e-5f);
    EXPECT_EQ(manager->ActiveCount(), 0);
}

TEST_F(SequenceTest, CallbacksRunWhenTheTimelineReachesThem) {
    // Stepping once first makes the frame numbers below differ from the played frames by one, so
    // the two cannot be confused.
    Runtime::Current().Step();  // frame 1: the sequence is built during frame 1's gap
    int completions = 0;
    Tweens::Sequence()
        .InsertCallback(0.f, mark("start"))
        .Append(floatBy(1.f, 0.5f).OnComplete(mark("step")))
        .AppendCallback(mark("after-step"))
        .InsertCallback(0.25f, mark("quarter"))
        .AppendInterval(0.5f)
        .AppendCallback(mark("end"))
        .OnComplete([&] { ++completions; });
    runtime.RunFrames(90);
    // Frame n of the run has played (n - 1) / 60 s of the sequence.
    const std::vector<std::string> expected = {"start@2", "quarter@16", "step@31", "after-step@31", "end@61"};
    // A step's own completion comes before a callback appended at the same time, so "step"
    // precedes "after-step" in frame 31. "quarter" was added after them but runs first, since its
    // place on the timeline decides, not the order of the calls.
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, ALongFrameStillRunsEveryStepAndCallbackInOrder) {
    Tweens::Sequence()
        .Append(floatBy(1.f, 0.005f).OnComplete(mark("a")))
        .AppendCallback(mark("b"))
        .Append(floatBy(1.f, 0.005f).OnComplete(mark("c")))
        .AppendCallback(mark("d"));
    runtime.RunFrames(1);  // 1/60 s covers the whole 0.01 s timeline
    // All four entries carry the same frame, so their order in the list is what counts: each
    // callback runs between the steps around it, not after all steps are done.
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@1", "c@1", "d@1"}));
    EXPECT_NEAR(value, 2.f, 1e-5f);
}

TEST_F(SequenceTest, ItsOwnEaseMapsRealTimeOntoTheTimeline) {
    // Two linear seconds of timeline, eased in-quad: at 1 s of real time the timeline is at 0.5 s.
    Tweens::Sequence().Append(floatBy(1.f, 1.f)).Append(floatBy(1.f, 1.f)).SetEase(Ease::InQuad);
    // Both steps are linear and add 1 per second, so the value equals the timeline position in
    // seconds and shows the sequence's ease directly.
    runtime.RunFrames(60);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    runtime.RunFrames(30);  // 1.5 s real: timeline 2 * 0.5625 = 1.125 s
    EXPECT_NEAR(value, 1.125f, 1e-3f);
    runtime.RunFrames(30);
    EXPECT_NEAR(value, 2.f, 1e-5f);
}

TEST_F(SequenceTest, RestartLoopsReplayStepsAndCallbacks) {
    int completions = 0;
    Tweens::Sequence()
        .Append(floatBy(2.f, 0.5f))
        .AppendCallback(mark("lap"))
        .SetLoops(3)
        .OnComplete([&] { ++completions; });
    // The first round takes 30 frames and 15 more are half of the second, so the value is 0 + 2 *
    // 0.5 = 1. If the relative step took its start anew in each round, it would be at 3 instead.
    runtime.RunFrames(45);  // a round and a half
    EXPECT_NEAR(value, 1.f, 1e-3f) << "each round starts again from the first start";
    runtime.RunFrames(60);
    EXPECT_EQ(calls, (std::vector<std::string>{"lap@30", "lap@60", "lap@90"}));
    EXPECT_NEAR(value, 2.f, 1e-5f);
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Tweens::Sequence().Append(floatBy(1.f, 0.5f)).Append(floatBy(1.f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    // 60 frames play the timeline forwards and 15 play it back to 0.75 s, half way into the second
    // step: 1 + 0.5 = 1.5. After 105 frames it is back at 0.25 s, half way into the first step.
    runtime.RunFrames(75);  // 0.25 s into the backward round
    EXPECT_NEAR(value, 1.5f, 1e-3f);
    runtime.RunFrames(30);
    EXPECT_NEAR(value, 0.5f, 1e-3f) << "the first step is rewound last";
    runtime.RunFrames(20);
    EXPECT_NEAR(value, 0.f, 1e-5f);
}

TEST_F(SequenceTest, AFrameThatCrossesTheTurnRewindsLaterStepsFirst) {
    // 1/60 s runs the 0.01 s timeline forwards and 0.0067 s back into the first step.
    Tweens::Sequence().Append(floatBy(1.f, 0.005f)).Append(floatBy(1.f, 0.005f)).SetLoops(2, LoopType::Yoyo);
    runtime.RunFrames(1);
    // The frame turns at 0.01 s and ends at 0.0033 s, two thirds into the first step. The second
    // step has to be rewound to its start value of 1 before the first one writes 2/3; in the other
    // order that 1 would be the last write.
    EXPECT_NEAR(value, 2.f / 3.f, 1e-3f);
}

TEST_F(SequenceTest, AnEndlessSequenceKeepsLooping) {
    int laps = 0;
    SequenceHandle s = Tweens::Sequence().Append(floatBy(1.f, 0.1f)).AppendCallback([&] { ++laps; }).SetLoops(-1);
    runtime.RunFrames(600);
    EXPECT_TRUE(s.IsPlaying());
    // A round of 0.1 s is 6 frames, so 600 frames make 100 laps. The range checks below show that
    // each round restarts instead of adding to the last.
    EXPECT_EQ(laps, 100);
    EXPECT_GE(value, 0.f);
    EXPECT_LE(value, 1.f);
}

TEST_F(SequenceTest, KillWithCompletionFinishesEveryStepKillWithoutStopsDead) {
    int completions = 0;
    SequenceHandle s = Tweens::Sequence()
                           .Append(floatBy(1.f, 1.f))
                           .AppendCallback(mark("mid"))
                           .Append(floatBy(1.f, 1.f))
                           .OnComplete([&] { ++completions; });
    runtime.RunFrames(30);
    // Finishes both steps and the callback between them at once. No frame passes meanwhile, so
    // "mid" carries frame 30, although it stands at 1 s on the timeline.
    s.Kill(true);
    EXPECT_EQ(value, 2.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"mid@30"}));
    EXPECT_EQ(completions, 1);

    // The second half uses the same fixture state, so it is cleared first. completions is not
    // reset and must therefore still be 1 at the end.
    value = 0.f;
    calls.clear();
    SequenceHandle t = Tweens::Sequence().Append(floatBy(1.f, 1.f)).AppendCallback(mark("end")).OnComplete([&] {
        ++completions;
    });
    runtime.RunFrames(30);
    t.Kill();
    runtime.RunFrames(60);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, StepsBelongToTheSequenceOnlyAndDieWithTheirTargets) {
    Node* node = runtime.GetScene().CreateNode("n");
    TweenHandle move = Tweens::Move(node, {0, 1, 0}, 0.5f);
    SequenceHandle s = Tweens::Sequence().Append(move).Append(floatBy(1.f, 0.5f));
    EXPECT_EQ(Tweens::PlayingCount(), 1) << "a step is counted with its sequence";
    // The move would match the node if it stood alone, but appending it handed it over to the
    // sequence, so nothing is killed and the move goes on.
    EXPECT_EQ(Tweens::Kill(node), 0) << "kill-by-target looks at top-level tweens";
    runtime.RunFrames(10);
    Object::Destroy(node);
    // With the 10 frames before, this makes 70, enough for the whole 1 s timeline even though the
    // first step lost its target.
    runtime.RunFrames(60);
    EXPECT_FALSE(move.IsActive());
    EXPECT_NEAR(value, 1.f, 1e-5f) << "the rest of the timeline still plays";

    // A running tween cannot be adopted: it keeps running on its own.
    Log::Capture capture;
    TweenHandle running = floatBy(1.f, 1.f);
    // A single frame is enough to start the tween, and from then on Append refuses it. The new
    // sequence stays empty, hence its duration of 0.
    runtime.RunFrames(1);
    SequenceHandle late = Tweens::Sequence().Append(running);
    EXPECT_EQ(late.Duration(), 0.f);
    EXPECT_TRUE(running.IsPlaying());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);
}

TEST_F(SequenceTest, SequencesNestAndCanBeStoredAsPlainHandles) {
    SequenceHandle inner = Tweens::Sequence().Append(floatBy(1.f, 0.25f)).Append(floatBy(1.f, 0.25f));
    // The inner sequence lasts 0.5 s and is placed like a single step after the interval, so the
    // outer one lasts 1 s. After 45 frames the inner one has played 0.25 s, exactly its first
    // step.
    SequenceHandle outer = Tweens::Sequence().AppendInterval(0.5f).Append(inner).AppendCallback(mark("done"));
    // The plain handle refers to the same sequence rather than to a copy, so it goes inactive when
    // the sequence completes.
    TweenHandle asTween = outer;
    EXPECT_FLOAT_EQ(asTween.Duration(), 1.f);
    runtime.RunFrames(45);
    EXPECT_NEAR(value, 1.f, 1e-4f);
    runtime.RunFrames(15);
    EXPECT_NEAR(value, 2.f, 1e-5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"done@60"}));
    EXPECT_FALSE(asTween.IsActive());
}

/*
 * Steps an Animator through simulated frames and reads the pose it writes to the node tree to tell
 * what is playing. The fixture builds one controller whose clips each hold a different x, so the
 * position of the "Body" child names the clip, or the blend of two. Parameters set on the animator
 * take effect at the next step, which picks transitions and poses the nodes. Two tests work
 * without the fixture: one samples a clip through Advance alone, the other loads the controller
 * and clips from JSON.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// A clip that holds the "Body" child's local position at x = value (two keys, `length` apart).
std::unique_ptr<AnimationClip> holdX(float value, float length = 1.f) {
    auto clip = std::make_unique<AnimationClip>();
    AnimationTrack track;
    track.m_Path = "Body";
    // Equal values at both keys make the sampled x independent of the time, while `length` still
    // decides when exit times and normalized times are reached.
    track.m_Keys = {{0.f, {value, 0, 0}}, {length, {value, 0, 0}}};
    clip->AddTrack(track);
    return clip;
}

// The defaults suit a bool that must be true and a trigger that must be set, so when("Moving") and
// when("Jump") read alike.
AnimatorCondition when(const char* parameter, AnimatorConditionMode mode = AnimatorConditionMode::If,
                       float threshold = 0.f) {
    return {parameter, mode, threshold};
}

// A zero duration switches at once without a blend. Any-state transitions pass an empty `from`.
AnimatorTransition transition(const char* from, const char* to, std::vector<AnimatorCondition> conditions,
                              float duration = 0.f) {
    AnimatorTransition t;
    t.m_From = from;
    t.m_To = to;
    t.m_Conditions = std::move(conditions);
    t.m_Duration = duration;
    return t;
}

class AnimatorTest : public ::testing::Test {
protected:
    Runtime runtime;
    Scene& scene = runtime.GetScene();
    Node* root = nullptr;
    Node* body = nullptr;
    Animator* animator = nullptr;
    // The x values 0, 1, 5, 10, 20 and 30 are all different; a new clip needs its own value, or
    // the position checks can't tell it from another.
    std::unique_ptr<AnimationClip> idle = holdX(0.f), walk = holdX(1.f), jump = holdX(5.f, 0.5f);
    std::unique_ptr<AnimationClip> variants[3] = {holdX(10.f), holdX(20.f), holdX(30.f)};
    AnimatorController controller;

    // Graph: Idle to Walk while Moving (0.5 s blend), Walk to Idle when not Moving (no blend), any
    // state to Jump on the trigger, Jump to Idle at its end. Idle is added first and no default is
    // named; the tests rely on it being the starting state.
    void SetUp() override {
        controller.AddParameter({"Jump", AnimatorParameterType::Trigger});
        controller.AddParameter({"Moving", AnimatorParameterType::Bool});
        controller.AddParameter({"IdleIndex", AnimatorParameterType::Float});
        controller.AddParameter({"Pace", AnimatorParameterType::Float, 1.f});
        AnimatorState idleState{"Idle", idle.get()};
        // With variants present, IdleIndex chooses among them, so Idle shows x = 10 at index 0 and
        // not the 0 of its own clip.
        for (auto& v : variants) idleState.m_Clips.push_back(v.get());
        idleState.m_IndexParameter = "IdleIndex";
        controller.AddState(idleState);
        AnimatorState walkState{"Walk", walk.get()};
        walkState.m_SpeedParameter = "Pace";
        controller.AddState(walkState);
        AnimatorState jumpState{"Jump", jump.get()};
        jumpState.m_Loop = false;
        controller.AddState(jumpState);
        controller.AddTransition(transition("Idle", "Walk", {when("Moving")}, 0.5f));
        controller.AddTransition(transition("Walk", "Idle", {when("Moving", AnimatorConditionMode::IfNot)}));
        controller.AddAnyStateTransition(transition("", "Jump", {when("Jump")}));
        // With no conditions, the exit time alone decides: 1 is the end of the clip, 0.5 s or 30
        // frames after Jump starts.
        AnimatorTransition land = transition("Jump", "Idle", {});
        land.m_HasExitTime = true;
        land.m_ExitTime = 1.f;
        controller.AddTransition(land);

        root = scene.CreateNode("character");
        body = root->CreateChild("Body");
        animator = root->AddComponent<Animator>();
        animator->SetController(&controller);
    }
    float bodyX() const { return body->LocalPosition().x; }
};

}  // namespace

TEST_F(AnimatorTest, StartsInTheDefaultStateAndPlaysItsClip) {
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FALSE(animator->IsInState("Walk"));
    // The state is known as soon as the controller is set, but the pose is written by a step.
    runtime.Step();
    EXPECT_FLOAT_EQ(bodyX(), 10.f);  // variant 0 while IdleIndex is 0
}

TEST_F(AnimatorTest, VariantIndexPicksTheClip) {
    // The index is rounded and then kept in range: 1.6 gives variant 2 (x = 30), 7 also ends at
    // variant 2, and -3 at variant 0 (x = 10).
    struct Case {
        float index;
        float x;
    } cases[] = {{0.f, 10.f}, {1.f, 20.f}, {2.f, 30.f}, {1.6f, 30.f}, {7.f, 30.f}, {-3.f, 10.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        animator->SetFloat("IdleIndex", c.index);
        runtime.Step();
        EXPECT_FLOAT_EQ(bodyX(), c.x);
    }
    EXPECT_EQ(animator->CurrentClip(), variants[0].get());
    // No step in between: the current clip follows the parameter directly.
    animator->SetFloat("IdleIndex", 2.f);
    EXPECT_EQ(animator->CurrentClip(), variants[2].get());
}

TEST_F(AnimatorTest, TriggerFiresOnceAndIsConsumed) {
    animator->SetTrigger("Jump");
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));
    // One step takes the transition, clears the trigger and already poses the new state, since the
    // any-state transition has no blend.
    runtime.Step();
    EXPECT_TRUE(animator->IsInState("Jump"));
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
    EXPECT_FLOAT_EQ(bodyX(), 5.f);
    // The jump clip lasts 0.5 s and does not loop; exit time 1 lands back in Idle, once.
    runtime.RunFrames(40);
    EXPECT_TRUE(animator->IsInState("Idle"));
    // Another second in Idle shows that the used trigger does not start the jump again.
    runtime.RunFrames(60);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, ResetTriggerClearsAPendingTrigger) {
    animator->SetTrigger("Jump");
    animator->ResetTrigger("Jump");
    runtime.RunFrames(5);
    EXPECT_TRUE(animator->IsInState("Idle"));

    // A trigger that nothing consumes stays pending until it can fire.
    animator->SetBool("Moving", true);
    // Starts the 30-frame blend from Idle to Walk, during which the trigger has to wait.
    runtime.Step();
    ASSERT_TRUE(animator->IsInTransition());
    animator->SetTrigger("Jump");
    runtime.Step();
    EXPECT_TRUE(animator->IsTriggerSet("Jump"));  // cross-fades are not interrupted
    // Long enough to finish the blend and fire the trigger, yet only some 11 frames into the
    // 30-frame jump. Many more frames would land it back in Idle and fail the next check.
    runtime.RunFrames(40);
    EXPECT_TRUE(animator->IsInState("Jump"));
    EXPECT_FALSE(animator->IsTriggerSet("Jump"));
}

TEST_F(AnimatorTest, BoolSwitchesStatesWithACrossFade) {
    animator->SetBool("Moving", true);
    runtime.Step();
    // During a cross-fade the state asked for is already the target, not the one being left.
    EXPECT_TRUE(animator->IsInState("Walk"));
    EXPECT_TRUE(animator->IsInTransition());
    runtime.RunFrames(15);  // a quarter second into the half-second blend from 10 to 1
    // Halfway: 10 - 9 * 0.5 = 5.5. The blend moves 0.3 per frame, so the tolerance of 0.4 allows
    // for one frame of offset.
    EXPECT_NEAR(bodyX(), 10.f + (1.f - 10.f) * (15.f / 30.f), 0.4f);
    runtime.RunFrames(20);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_FLOAT_EQ(bodyX(), 1.f);
    animator->SetBool("Moving", false);
    runtime.Step();
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_FLOAT_EQ(bodyX(), 10.f);  // no blend on the way back
}

TEST_F(AnimatorTest, SpeedParameterAndDisablingPause) {
    animator->SetBool("Moving", true);
    // Runs past the 30-frame blend, so that the time measured is that of Walk alone.
    runtime.RunFrames(40);
    float t = animator->NormalizedTime();
    animator->SetEnabled(false);
    runtime.RunFrames(30);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), t);
    animator->SetEnabled(true);
    animator->SetFloat("Pace", 2.f);
    runtime.RunFrames(30);
    // 30 frames at speed 2 are 1 s of a 1 s clip. Normalized time keeps counting over the loops
    // instead of wrapping, hence t + 1.
    EXPECT_NEAR(animator->NormalizedTime(), t + 1.f, 1e-3f);  // half a second at double speed
}

TEST_F(AnimatorTest, ControllerSwapRestartsWithTheNewStatesAndParameters) {
    animator->SetBool("Moving", true);
    runtime.RunFrames(40);
    ASSERT_TRUE(animator->IsInState("Walk"));

    AnimatorController other;
    other.AddParameter({"Sitting", AnimatorParameterType::Trigger});
    // Sit borrows the jump clip, so x = 5 shows that the new controller drives the pose.
    other.AddState({"Sit", jump.get()});
    animator->SetController(&other);
    EXPECT_TRUE(animator->UsesController(&other));
    EXPECT_FALSE(animator->UsesController(&controller));
    EXPECT_EQ(animator->GetCurrentStateName(), "Sit");
    EXPECT_FALSE(animator->HasParameter("Moving"));
    Log::Capture capture;
    animator->SetBool("Moving", true);
    EXPECT_TRUE(capture.Contains("Animator on character: SetBool skipped, no bool parameter \"Moving\"",
                                 LogLevel::Warning));
    runtime.Step();
    EXPECT_FLOAT_EQ(bodyX(), 5.f);

    // Going back also lets go of the local controller before it leaves scope. Moving was true
    // before the swap and is false now: parameter values start afresh with each controller set.
    animator->SetController(&controller);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Moving"));
}

TEST(AnimationClipTest, TracksInterpolateLinearlyByChildPath) {
    Runtime runtime;
    Node* root = runtime.GetScene().CreateNode("root");
    Node* arm = root->CreateChild("Body")->CreateChild("Arm");
    AnimationClip clip;
    AnimationTrack rotation{"Body/Arm", AnimatedProperty::Rotation, {{0.f, {0, 0, 0}}, {1.f, {0, 90, 0}}}};
    // An empty path animates the animator's own node. This track ends at 0.5 s, so the clip's
    // length of 1 s comes from the longer one.
    AnimationTrack scale{"", AnimatedProperty::Scale, {{0.f, {1, 1, 1}}, {0.5f, {3, 3, 3}}}};
    clip.AddTrack(rotation);
    clip.AddTrack(scale);
    EXPECT_FLOAT_EQ(clip.Length(), 1.f);
    AnimatorController c;
    AnimatorState s{"Wave", &clip};
    s.m_Loop = false;
    c.AddState(s);
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(&c);
    // At 0.25 s the rotation is a quarter of 90, or 22.5, and the scale is halfway from 1 to 3, or
    // 2.
    animator->Advance(0.25f);
    EXPECT_NEAR(arm->LocalEulerAngles().y, 22.5f, 1e-2f);
    EXPECT_NEAR(root->LocalScale().x, 2.f, 1e-4f);
    // The time would be 2.25 s; without looping each track stays at its last key.
    animator->Advance(2.f);  // held at the end
    EXPECT_NEAR(arm->LocalEulerAngles().y, 90.f, 1e-2f);
    EXPECT_NEAR(root->LocalScale().x, 3.f, 1e-4f);
}

TEST(AnimatorContentTest, ControllerAndClipsLoadFromJson) {
    Runtime runtime;
    AssetDatabase& db = AssetDatabase::Instance();
    // The database is a shared instance, and the paths loaded below are relative to this root.
    db.SetRoot(std::string(TT_FIXTURES_DIR) + "/anim");
    auto* controller = db.Load<AnimatorController>("character.json");
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->States().size(), 2u);
    EXPECT_EQ(controller->States()[controller->DefaultStateIndex()].m_Name, "Idle");
    EXPECT_EQ(controller->States()[0].m_Clips.size(), 2u);
    EXPECT_EQ(db.Load<AnimationClip>("sit.json"), controller->States()[1].m_Clip);  // one object per path

    Node* root = runtime.GetScene().CreateNode("character");
    Node* body = root->CreateChild("Body");
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(controller);
    animator->SetFloat("IdleIndex", 1.f);
    runtime.Step();
    EXPECT_FLOAT_EQ(body->LocalPosition().y, 2.f);
    animator->SetTrigger("Sitting");
    runtime.RunFrames(30);
    EXPECT_TRUE(animator->IsInState("Sit"));
    EXPECT_NEAR(body->LocalPosition().y, -0.5f, 1e-4f);
}

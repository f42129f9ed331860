/*
 * Checks how a character wrapper turns idle, moving, falling and sitting calls into animator
 * parameters. Idle poses and walk styles are drawn from the game configuration, which wrappers in
 * one world share, so AvailableCount tells whether a call used up a draw. A wrapper on the default
 * controller draws its idle pose, while one with an override idles at zero. The last test loads
 * the shipped configuration and compares its controller with the parameters, enum order and clip
 * counts the game relies on.
 */
#include <set>

#include "game/presentation/AnimatorWrapper.h"
#include "game/presentation/eAnimation.h"
#include "tests/game/levels/character_car/CharacterCarWorld.h"

namespace {

using GameplayLogic::Animation::AnimatorWrapper;

// Wrappers over animators on their own nodes, with the test configuration's three idle poses
// and two walk styles (HappyWalk at 3, FastRun at 5).
struct AnimatorWrapperTest : ::testing::Test {
    // A new world for each test also brings a fresh configuration, so the idle cycle starts with
    // nothing available.
    tt_test::CharacterCarWorld w;
    // Leaving out the controller passes null, which leaves the wrapper on the default controller.
    AnimatorWrapper* wrapper(const engine::AnimatorController* controller = nullptr) {
        engine::Node* node = w.Root("Character");
        // The animator sits on a child node and is added before setRefs, so it is in place when
        // the wrapper looks for its references and receives a controller.
        node->CreateChild("Rig")->AddComponent<engine::Animator>();
        auto* wr = node->AddComponent<AnimatorWrapper>();
        wr->setRefs();
        wr->SetController(controller);
        return wr;
    }
    static float idle(AnimatorWrapper* wr) { return wr->GetAnimator()->GetFloat("IdleIndex"); }
};

TEST_F(AnimatorWrapperTest, IdlePosesComeOncePerCycleAcrossCharacters) {
    AnimatorWrapper* a = wrapper();
    AnimatorWrapper* b = wrapper();
    EXPECT_TRUE(a->isDefaultAnimatorController());
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<float> poses;
        // Three draws, a, b, a, use up one cycle of three poses. With a cycle for each character,
        // b could repeat a pose a had just shown, and the set would hold fewer than three.
        a->UpdateIdleAnimation();
        poses.insert(idle(a));
        b->UpdateIdleAnimation();
        poses.insert(idle(b));
        a->UpdateIdleAnimation();
        poses.insert(idle(a));
        EXPECT_EQ(poses, (std::set<float>{0.f, 1.f, 2.f})) << "cycle " << cycle;
    }
}

TEST_F(AnimatorWrapperTest, OverrideControllerAlwaysIdlesAtZeroButStillDrawsAWalkStyle) {
    std::unique_ptr<engine::AnimatorController> other = tt_test::makeCharacterController();
    AnimatorWrapper* wr = wrapper(other.get());
    EXPECT_FALSE(wr->isDefaultAnimatorController());
    EXPECT_EQ(wr->GetAnimator()->GetController(), other.get());
    std::set<float> styles;
    std::set<float> speeds;
    // Four draws cover two full cycles of the two walk styles, so both must turn up whatever the
    // order.
    for (int i = 0; i < 4; ++i) {
        // 7 is not an idle pose, so reading 0 afterwards proves that the update wrote the value
        // and did not just leave it alone.
        wr->GetAnimator()->SetFloat("IdleIndex", 7.f);
        wr->UpdateIdleAnimation();
        EXPECT_EQ(idle(wr), 0.f);
        // The speed comes back through this reference. A -1 left unwritten would show up in the
        // set of speeds.
        float speed = -1.f;
        wr->UpdateMovingAnimation(speed);
        styles.insert(wr->GetAnimator()->GetFloat("MovingIndex"));
        speeds.insert(speed);
    }
    // HappyWalk = 5 and FastRun = 2, each with its own speed.
    EXPECT_EQ(styles, (std::set<float>{2.f, 5.f}));
    EXPECT_EQ(speeds, (std::set<float>{3.f, 5.f}));
    // The idle cycle was never touched by the overriding character.
    EXPECT_EQ(w.Config().GamePlay().CharacterAnimationData.IdleAnimation.AvailableCount(), 0u);
}

TEST_F(AnimatorWrapperTest, StoppingDrawsAFreshIdleBeforeMovingTurnsFalse) {
    AnimatorWrapper* wr = wrapper();
    auto& idles = w.Config().GamePlay().CharacterAnimationData.IdleAnimation;
    wr->SetMovingState(true);
    EXPECT_TRUE(wr->GetAnimator()->GetBool("Moving"));
    EXPECT_EQ(idles.AvailableCount(), 0u) << "setting off draws no pose";
    wr->SetMovingState(false);
    EXPECT_FALSE(wr->GetAnimator()->GetBool("Moving"));
    // Stopping filled the cycle with three poses and drew one, which leaves two.
    EXPECT_EQ(idles.AvailableCount(), 2u);
}

TEST_F(AnimatorWrapperTest, FallingClearsAPendingIdleAndLandingFiresIt) {
    AnimatorWrapper* wr = wrapper();
    engine::Animator* animator = wr->GetAnimator();
    // Leaving the fall sets the Idle trigger. It stays pending here because no animator update
    // runs between the calls.
    wr->SetFallingState(false);
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
    wr->SetFallingState(true);
    // An Idle trigger still pending when a fall begins could pull the character out of it, so
    // starting to fall has to clear it.
    EXPECT_FALSE(animator->IsTriggerSet("Idle"));
    EXPECT_TRUE(animator->IsTriggerSet("Falling"));
    wr->Sit();
    EXPECT_TRUE(animator->IsTriggerSet("Sitting"));
}

TEST(RandomIdleAnimationTest, NoPoseToDrawWithoutAPositiveAmount) {
    // Zero and a negative amount both give pose 0 and leave the cycle empty, so a caller can use
    // the result without checking the amount.
    for (int amount : {0, -2}) {
        GameplayLogic::Animation::CharacterAnimationData::RandomIdleAnimation idles;
        idles.m_IdleAnimationAmount = amount;
        EXPECT_EQ(idles.GetRandom(), 0);
        EXPECT_EQ(idles.AvailableCount(), 0u);
    }
}

// The shipped character controller offers every parameter the game sets, of the kind it sets,
// and blends as many idles as the configuration counts and all twelve walk styles.
TEST(CharacterControllerContentTest, ShippedDefaultControllerOffersEveryParameterAndBlend) {
    engine::Log::SetPrinting(false);
    // The configuration path is relative to the content root, so the root is set before the load.
    // It is global and is put back at the end.
    engine::Assets::SetRoot(TT_CONTENT_DIR);
    auto* config = engine::Assets::Load<GameConfig>("config/GameConfig.json");
    ASSERT_NE(config, nullptr);
    const auto& data = config->GamePlay().CharacterAnimationData;
    const engine::AnimatorController* controller = data.DefaultAnimatorController;
    ASSERT_NE(controller, nullptr);
    using T = engine::AnimatorParameterType;
    using E = GameplayLogic::Animation::eAnimation;
    // The rows must follow the order of the enum, because each row's position is compared with its
    // enum value.
    const struct {
        const char* name;
        T type;
        E value;
    } expected[] = {{"Idle", T::Trigger, E::Idle},           {"Moving", T::Bool, E::Moving},
                    {"Falling", T::Trigger, E::Falling},     {"Sitting", T::Trigger, E::Sitting},
                    {"IdleIndex", T::Float, E::IdleIndex},   {"MovingIndex", T::Float, E::MovingIndex},
                    {"WinIndex", T::Float, E::WinIndex},     {"Win", T::Trigger, E::Win},
                    {"Dance", T::Trigger, E::Dance},         {"DanceIndex", T::Float, E::DanceIndex}};
    int position = 0;
    for (const auto& e : expected) {
        // Idle must be 0, Moving 1, and so on up to DanceIndex at 9. A value inserted in the enum
        // without a row here breaks the match.
        EXPECT_EQ(static_cast<int>(e.value), position++);
        const auto& parameters = controller->Parameters();
        // The controller may list its parameters in any order, since they are looked up by name. A
        // name that is present with the wrong type still fails.
        auto found = std::find_if(parameters.begin(), parameters.end(), [&](const auto& p) { return p.m_Name == e.name; });
        ASSERT_NE(found, parameters.end()) << e.name;
        EXPECT_EQ(found->m_Type, e.type) << e.name;
    }
    // These stay 0 when no state blends by the matching index parameter.
    std::size_t idleClips = 0, walkClips = 0;
    for (const engine::AnimatorState& state : controller->States()) {
        if (state.m_IndexParameter == "IdleIndex") idleClips = state.m_Clips.size();
        if (state.m_IndexParameter == "MovingIndex") walkClips = state.m_Clips.size();
    }
    EXPECT_EQ(idleClips, static_cast<std::size_t>(data.IdleAnimation.m_IdleAnimationAmount));
    // Without this, a controller with no idle clips would agree with a configured amount of 0.
    EXPECT_GT(idleClips, 0u);
    EXPECT_EQ(walkClips, 12u);
    // An empty list would let the speed loop below pass without checking anything.
    EXPECT_FALSE(data.MovingAnimation.Items().empty());
    for (const auto& style : data.MovingAnimation.Items()) EXPECT_GT(style.Speed(), 0.f);
    engine::Assets::SetRoot(".");
}

}  // namespace

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/tween/NodeTweens.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameManager.h"
#include "game/presentation/SimpleLevelTutorial.h"
#include "game/presentation/SpriteBillboard.h"
#include "game/presentation/TutorialHand.h"
#include "tests/game/input/InputTestWorld.h"

namespace {

using GameplayLogic::SpriteBillboard;
using GameplayLogic::Tutorials::SimpleLevelTutorial;
using GameplayLogic::Tutorials::TutorialHand;

constexpr float k_Frame = 1.f / 60.f;
const glm::vec3 k_First{-2.f, 0.5f, 1.f};
const glm::vec3 k_Second{3.f, 0.5f, -1.f};

// A level node carrying a tutorial as the content lays it out: the tutorial with its hand
// (inactive until the level starts) and the two points, on the input test world's screen.
struct TutorialWorld : tt_test::InputTestWorld {
    engine::Node* level = nullptr;
    engine::Node* tutorialNode = nullptr;
    SimpleLevelTutorial* tutorial = nullptr;
    TutorialHand* hand = nullptr;

    TutorialWorld() {
        auto levelNode = std::make_unique<engine::Node>("Level 1");
        tutorialNode = levelNode->CreateChild("Tutorial");
        tutorial = tutorialNode->AddComponent<SimpleLevelTutorial>();
        engine::Node* handNode = tutorialNode->CreateChild("TutorialHand");
        hand = handNode->AddComponent<TutorialHand>();
        handNode->SetActive(false);
        tutorialNode->CreateChild("FirstPoint")->SetPosition(k_First);
        tutorialNode->CreateChild("SecondPoint")->SetPosition(k_Second);
        tutorial->setRefs();
        level = levelNode.get();
        Scene().Adopt(std::move(levelNode));
        Frame();
    }
    engine::Node* HandNode() const { return hand->GetNode(); }
    void StartLevel() { SDK::GameManager::onLevelStarted.Invoke(); }
    // Runs whole frames until `seconds` have passed since now.
    void Seconds(float seconds) { Frame(static_cast<int>(seconds / k_Frame + 0.5f)); }
    void Touch() {
        Press({540.f, 900.f});
        Frame();
        Release({540.f, 900.f});
        Frame();
    }
};

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(SimpleLevelTutorialTest, GathersTheHandAndBothPointsFromItsChildren) {
    TutorialWorld world;
    EXPECT_EQ(world.tutorial->Hand(), world.hand);
    ASSERT_NE(world.tutorial->FirstPoint(), nullptr);
    ASSERT_NE(world.tutorial->SecondPoint(), nullptr);
    expectNear(world.tutorial->FirstPoint()->Position(), k_First);
    expectNear(world.tutorial->SecondPoint()->Position(), k_Second);
    EXPECT_FALSE(world.HandNode()->ActiveSelf()) << "no hand before the level starts";
}

// The demonstration on level start: press at the first point, carry to the second, release,
// wait, and from the first point again every 2.5 s while nobody touches the screen.
TEST(SimpleLevelTutorialTest, TheHandDragsFromTheFirstPointToTheSecondAgainAndAgainUntilTouched) {
    TutorialWorld world;
    world.StartLevel();
    engine::Node* hand = world.HandNode();
    ASSERT_TRUE(hand->ActiveInHierarchy());
    expectNear(hand->Position(), k_First);
    EXPECT_FLOAT_EQ(hand->LocalScale().x, 1.f);
    EXPECT_NEAR(TutorialHand::k_CycleTime, 2.5f, 1e-6f);

    struct Sample {
        float time;  // seconds since the level started
        glm::vec3 position;
        float tolerance;  // how far from `position` (the move starts fast: out-quad)
        float minScale, maxScale;
    };
    const Sample samples[] = {
        {0.25f, k_First, 0.02f, 0.81f, 0.99f},    // pressing in place
        {0.52f, k_First, 0.25f, 0.79f, 0.81f},    // pressed, the move just begun
        {1.6f, k_Second, 0.02f, 0.81f, 0.99f},    // arrived, releasing
        {2.2f, k_Second, 0.02f, 0.999f, 1.001f},  // released, waiting over the second point
        {2.6f, k_First, 0.02f, 0.9f, 0.999f},     // the next cycle, from the first point again
        {3.02f, k_First, 0.25f, 0.79f, 0.81f},
        {12.2f, k_Second, 0.02f, 0.999f, 1.001f}, // fifth cycle, still going
        {12.6f, k_First, 0.02f, 0.9f, 0.999f},
    };
    float now = 0.f;
    for (const Sample& s : samples) {
        world.Seconds(s.time - now);
        now = s.time;
        SCOPED_TRACE("t=" + std::to_string(s.time));
        EXPECT_LT(glm::distance(hand->Position(), s.position), s.tolerance);
        EXPECT_GE(hand->LocalScale().x, s.minScale);
        EXPECT_LE(hand->LocalScale().x, s.maxScale);
    }
    EXPECT_TRUE(world.hand->IsPlaying());
}

TEST(SimpleLevelTutorialTest, TheFirstTouchHidesTheHandForTheRestOfTheRun) {
    TutorialWorld world;
    world.StartLevel();
    world.Seconds(1.f);  // mid-move and pressed
    world.Touch();
    EXPECT_FALSE(world.HandNode()->ActiveSelf());
    EXPECT_FALSE(world.tutorialNode->ActiveSelf()) << "the tutorial switches itself off";
    EXPECT_FALSE(world.hand->IsPlaying());
    EXPECT_FALSE(engine::Tweens::IsTweening(world.HandNode()));
    EXPECT_FLOAT_EQ(world.HandNode()->LocalScale().x, 1.f);

    // The level is reused: switched off on reset, on again when its number comes up, restarted.
    world.level->SetActive(false);
    world.level->SetActive(true);
    world.StartLevel();
    world.Seconds(1.f);
    EXPECT_FALSE(world.HandNode()->ActiveInHierarchy());
    EXPECT_FALSE(world.tutorialNode->ActiveSelf());
}

TEST(SimpleLevelTutorialTest, ATouchBeforeTheLevelStartsDismissesTheTutorialBeforeItEverPlays) {
    TutorialWorld world;
    world.Touch();
    EXPECT_FALSE(world.tutorialNode->ActiveSelf());
    world.StartLevel();
    world.Seconds(0.5f);
    EXPECT_FALSE(world.HandNode()->ActiveInHierarchy());
    EXPECT_FALSE(world.hand->IsPlaying());
}

TEST(SimpleLevelTutorialTest, ALevelLeftBeforeItStartedKeepsNoSubscription) {
    TutorialWorld world;
    world.level->SetActive(false);
    world.StartLevel();
    EXPECT_FALSE(world.HandNode()->ActiveSelf()) << "a disabled tutorial does not hear the level start";
    world.level->SetActive(true);
    world.StartLevel();
    EXPECT_TRUE(world.HandNode()->ActiveSelf());
}

TEST(TutorialHandTest, TurnsToTheMainCameraWhenShown) {
    TutorialWorld world;
    world.HandNode()->SetEulerAngles({0.f, 45.f, 10.f});
    world.StartLevel();
    const glm::quat camera = world.camera->GetNode()->Rotation();
    EXPECT_NEAR(std::abs(glm::dot(world.HandNode()->Rotation(), camera)), 1.f, 1e-4f);
    EXPECT_TRUE(world.hand->LookOnCamera());
}

TEST(TutorialHandTest, AHandFollowingANodeStartsEachCycleWhereTheNodeIsThen) {
    TutorialWorld world;
    engine::Node* target = world.Root("Item");
    target->SetPosition({1.f, 0.f, 2.f});
    world.hand->PlayMovingAnimation(target, k_Second);
    expectNear(world.HandNode()->Position(), {1.f, 0.f, 2.f});
    world.Seconds(1.f);
    target->SetPosition({-1.f, 0.f, 4.f});  // the item rolls away mid-cycle
    world.Seconds(1.75f);                   // past the end of the first cycle
    EXPECT_LT(glm::distance(world.HandNode()->Position(), glm::vec3(-1.f, 0.f, 4.f)), 0.05f);
    world.Seconds(1.2f);
    expectNear(world.HandNode()->Position(), k_Second, 0.02f);
    EXPECT_TRUE(world.hand->IsPlaying());
    world.hand->Hide();
    world.Seconds(3.f);
    EXPECT_FALSE(world.HandNode()->ActiveSelf());
    EXPECT_FALSE(world.hand->IsPlaying());
}

TEST(TutorialHandTest, TheTapPulseBeatsInPlaceUntilHidden) {
    TutorialWorld world;
    world.HandNode()->SetActive(true);
    world.HandNode()->SetLocalScale(glm::vec3(0.5f));
    world.hand->PlayAnimation(glm::vec3(0.f, 1.f, 0.f));
    expectNear(world.HandNode()->Position(), {0.f, 1.f, 0.f});
    EXPECT_FLOAT_EQ(world.HandNode()->LocalScale().x, 1.f) << "the pulse starts from unit size";
    EXPECT_FALSE(world.hand->IsPlaying()) << "the pulse is not the kept drag";
    float smallest = 1.f;
    for (int i = 0; i < 90; ++i) {
        world.Frame();
        smallest = std::min(smallest, world.HandNode()->LocalScale().x);
    }
    EXPECT_LT(smallest, 0.9f);
    EXPECT_GT(smallest, 0.8f);
    expectNear(world.HandNode()->Position(), {0.f, 1.f, 0.f});
    world.hand->Hide();
    EXPECT_FALSE(engine::Tweens::IsTweening(world.HandNode()));
    EXPECT_FLOAT_EQ(world.HandNode()->LocalScale().x, 1.f);
}

// The hand's picture is drawn on the start screen, a few frames after the level is laid out,
// so the frame the level starts in draws none; a look set later is still drawn when it wakes.
TEST(SimpleLevelTutorialTest, TheHandsPictureIsDrawnBeforeTheLevelStartsAndALaterLookStillShows) {
    TutorialWorld world;
    auto* picture = world.HandNode()->AddComponent<SpriteBillboard>();
    std::unique_ptr<engine::ui::Sprite> ring = engine::ui::Sprite::Ring(24, 4.f);
    const glm::vec4 black(0.f, 0.f, 0.f, 1.f);
    picture->SetLook(1.f, true, black, glm::vec4(1.f, 0.f, 0.f, 1.f));
    picture->SetSprite(ring.get());
    ASSERT_EQ(picture->Picture().At(12, 12), glm::u8vec4(255, 0, 0, 255)) << "the ring's inside takes the fill";
    // A look set from code is drawn when next asked, not at once.
    picture->SetLook(1.f, true, black, glm::vec4(0.f, 1.f, 0.f, 1.f));
    world.tutorial->GetNode()->SetActive(false);
    world.tutorial->GetNode()->SetActive(true);
    world.Frame(SimpleLevelTutorial::k_HandPrepareDelayFrames + 1);
    EXPECT_FALSE(world.HandNode()->ActiveSelf());
    EXPECT_EQ(picture->Picture().At(12, 12), glm::u8vec4(0, 255, 0, 255)) << "drawn while the hand is still hidden";

    picture->SetLook(1.f, true, black, glm::vec4(0.f, 0.f, 1.f, 1.f));
    world.StartLevel();
    ASSERT_TRUE(world.HandNode()->ActiveInHierarchy());
    EXPECT_EQ(picture->Picture().At(12, 12), glm::u8vec4(0, 0, 255, 255)) << "waking draws the newest look";
}

// The hand's picture: a line icon drawn filled, so that it reads over any part of the scene.
TEST(SpriteBillboardTest, FillsWhatTheOutlineEnclosesAndLeavesTheOutsideClear) {
    // A 9x9 ring of opaque pixels around a 5x5 hole, on a clear border.
    engine::Bitmap ring(11, 11);
    for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x)
            if (x == 1 || x == 9 || y == 1 || y == 9) ring.Set(x, y, {255, 255, 255, 255});
    const glm::vec4 outline{0.f, 0.f, 1.f, 1.f}, fill{1.f, 0.f, 0.f, 1.f};
    engine::Bitmap out = SpriteBillboard::FillOutline(ring, outline, fill);
    EXPECT_EQ(out.At(5, 5), glm::u8vec4(255, 0, 0, 255)) << "inside: fill";
    EXPECT_EQ(out.At(1, 5), glm::u8vec4(0, 0, 255, 255)) << "the outline keeps its colour";
    EXPECT_EQ(out.At(0, 0).a, 0) << "outside stays clear";
    EXPECT_EQ(out.At(10, 6).a, 0);

    // A gap in the ring lets the outside in: nothing is filled.
    ring.Set(9, 5, {0, 0, 0, 0});
    engine::Bitmap open = SpriteBillboard::FillOutline(ring, outline, fill);
    EXPECT_EQ(open.At(5, 5).a, 0);
}

TEST(SpriteBillboardTest, PadsAPictureToASquareAroundItsMiddle) {
    engine::Bitmap tall(2, 4, {10, 20, 30, 255});
    engine::Bitmap square = SpriteBillboard::SquarePadded(tall);
    ASSERT_EQ(square.width, 4);
    ASSERT_EQ(square.height, 4);
    EXPECT_EQ(square.At(0, 0).a, 0);
    EXPECT_EQ(square.At(1, 2), glm::u8vec4(10, 20, 30, 255));
    EXPECT_EQ(square.At(2, 3), glm::u8vec4(10, 20, 30, 255));
    EXPECT_EQ(square.At(3, 3).a, 0);
}

}  // namespace

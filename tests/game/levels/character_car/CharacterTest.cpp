/*
 * Checks how characters pick points, walk, stand, and react to being grabbed and dropped. The
 * first test draws from a point giver directly; the WanderTest cases build a floor and two points
 * in SetUp, spawn a walker and step the simulation by hand at 60 frames a second. State is read
 * back through the character's mover, its walk agent, the engine animator and the node layers,
 * which have to agree in each phase. Grab comes before SetPosition and Release, and the assertions
 * right after a call look at its immediate effect, while those after w.seconds look at what the
 * following frames made of it.
 */
#include <algorithm>
#include <map>
#include <set>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "tests/game/levels/character_car/CharacterCarWorld.h"

namespace {

using tt_test::cc::CharacterPointGiver;
using tt_test::cc::SimpleCharacter;

// Drops the height, so that distances compare places on the ground and ignore how far above the
// floor a node stands.
glm::vec3 flat(glm::vec3 p) { return {p.x, 0.f, p.z}; }

TEST(CharacterPointGiverTest, GivesEveryDescendantOnceBeforeAnyRepeats) {
    tt_test::CharacterCarWorld w;
    CharacterPointGiver* giver = w.giver({{1.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {3.f, 0.f, 0.f}});
    // A grandchild counts too, after its parent; the giver's own node never does.
    giver->GetNode()->SetPosition({0.f, 0.f, 50.f});
    // The nested point hangs under the child at x = 2, one unit further along z. With the giver at
    // z = 50 its world position is (2, 0, 51), while the three direct children are at z = 50.
    giver->GetNode()->Children()[1]->CreateChild("Nested")->SetLocalPosition({0.f, 0.f, 1.f});
    // Runs after the nested child is added so that the collected list includes it. The order is x
    // = 1, x = 2, Nested, x = 3, which puts Nested at index 2.
    giver->setRefs();
    ASSERT_EQ(giver->RawPoints().size(), 4u);
    EXPECT_EQ(giver->RawPoints()[2]->Name(), "Nested");
    for (int seed = 1; seed <= 5; ++seed) {
        engine::Random::Seed(static_cast<std::uint64_t>(seed));
        // The second cycle goes on without reseeding, so draws five to eight must cover the points
        // again just as the first four did.
        for (int cycle = 0; cycle < 2; ++cycle) {
            std::set<float> xs;
            std::set<float> zs;
            for (int i = 0; i < 4; ++i) {
                const glm::vec3 p = giver->GetPoint();
                xs.insert(p.x);
                zs.insert(p.z);
            }
            // Four points give three distinct x values, because Nested shares x = 2 with its
            // parent.
            EXPECT_EQ(xs, (std::set<float>{1.f, 2.f, 3.f})) << "seed " << seed << " cycle " << cycle;
            EXPECT_EQ(zs, (std::set<float>{50.f, 51.f})) << "world positions";
        }
    }
}

// A character on a floor wandering between two far-apart points.
struct WanderTest : ::testing::Test {
    tt_test::CharacterCarWorld w;
    CharacterPointGiver* points = nullptr;
    void SetUp() override {
        w.floor();
        points = w.giver({{-10.f, 0.f, -10.f}, {10.f, 0.f, 10.f}});
    }
    engine::Animator* animator(SimpleCharacter* c) { return c->GetAnimator()->GetAnimator(); }
};

TEST_F(WanderTest, WalksToAPointStandsOneToThreeSecondsThenWalksToTheOther) {
    SimpleCharacter* c = w.walker(w.red, points, true);
    tt_test::cc::Mover* mover = c->GetMover();
    ASSERT_TRUE(mover->TargetPosition().has_value());
    // Copied out now, because the optional is empty once the character arrives and the value is
    // needed for the distance checks below.
    const glm::vec3 first = *mover->TargetPosition();
    EXPECT_TRUE(mover->WalkAgent()->Enabled());
    EXPECT_TRUE(animator(c)->GetBool("Moving"));
    // The walk style's speed goes to the agent.
    const float speed = mover->WalkAgent()->Speed();
    EXPECT_TRUE(speed == 3.f || speed == 5.f) << speed;

    int frames = 0;
    // The cap of 1200 frames is 20 seconds. Even the full diagonal between the points, about 28.3
    // units, takes only some 9.4 seconds at the slower speed of 3.
    while (mover->TargetPosition() && frames < 60 * 20) {
        w.runtime.Step();
        ++frames;
    }
    ASSERT_FALSE(mover->TargetPosition().has_value()) << "never arrived";
    // The extra 0.2 leaves room beyond the arrival distance; at speed 5 a single frame covers
    // about 0.08.
    EXPECT_LE(glm::distance(flat(c->GetNode()->Position()), flat(first)), tt_test::cc::Mover::k_ArrivalDistance + 0.2f);
    EXPECT_FALSE(animator(c)->GetBool("Moving"));
    EXPECT_FALSE(mover->WalkAgent()->Enabled());
    EXPECT_TRUE(mover->IsStanding());

    // Standing lasts between one and three seconds, then it sets off for the other point.
    const glm::vec3 stood = c->GetNode()->Position();
    // Just short of the one-second minimum, so no random standing time may have run out yet.
    w.seconds(0.95f);
    EXPECT_FALSE(mover->TargetPosition().has_value());
    EXPECT_LT(glm::distance(c->GetNode()->Position(), stood), 1e-3f);
    // The 0.95 seconds above were already 57 frames of standing, so the count starts there. The
    // limit below is then 180 frames plus one of slack.
    int standing = 57;
    while (!mover->TargetPosition() && standing < 60 * 4) {
        w.runtime.Step();
        ++standing;
    }
    EXPECT_LE(standing, 3 * 60 + 1);
    ASSERT_TRUE(mover->TargetPosition().has_value());
    // The two points are about 28.3 apart, so a gap above 20 can only mean the other point was
    // chosen, not the same one again.
    EXPECT_GT(glm::distance(*mover->TargetPosition(), first), 20.f);
    EXPECT_TRUE(animator(c)->GetBool("Moving"));
    w.seconds(0.5f);
    EXPECT_GT(glm::distance(c->GetNode()->Position(), stood), 0.5f);
}

TEST_F(WanderTest, ACharacterThatNeedNotMoveOnlyIdlesAndStaysWhereItIsDroppedBackTo) {
    SimpleCharacter* c = w.walker(w.red, points, false, {2.f, 0.f, 2.f});
    w.seconds(0.1f);
    // The agent may set it onto the baked surface, a hair above the floor; then nothing moves it.
    const glm::vec3 stand = c->GetNode()->Position();
    EXPECT_LT(glm::distance(flat(stand), glm::vec3(2.f, 0.f, 2.f)), 1e-3f);
    w.seconds(2.f);
    EXPECT_FALSE(c->GetMover()->TargetPosition().has_value());
    EXPECT_FALSE(animator(c)->GetBool("Moving"));
    EXPECT_LT(glm::distance(c->GetNode()->Position(), stand), 1e-3f);
    // Dropped on nothing: back home, and it stays there.
    c->Grab();
    c->SetPosition({6.f, 3.f, 2.f});
    c->Release(false);
    // The drop point is about 5 units from home, which takes roughly 1.25 seconds at a glide speed
    // of 4, so three seconds cover the glide and a good while of staying put.
    w.seconds(3.f);
    EXPECT_LT(glm::distance(c->GetNode()->Position(), stand), 1e-3f);
    EXPECT_FALSE(c->GetMover()->TargetPosition().has_value());
    EXPECT_FALSE(c->GetMover()->WalkAgent()->Enabled());
}

TEST_F(WanderTest, GrabStopsTheWalkDanglesAndLiftsBothLayersToTheOverlay) {
    SimpleCharacter* c = w.walker(w.blue, points, true);
    w.seconds(0.5f);
    animator(c)->SetTrigger("Idle");  // a landing's Idle still pending
    c->Grab();
    // No frame is stepped between Grab and these checks, so they see what Grab itself did.
    EXPECT_FALSE(c->GetMover()->TargetPosition().has_value());
    EXPECT_FALSE(c->GetMover()->WalkAgent()->Enabled());
    EXPECT_FALSE(c->GetMover()->IsStanding());
    EXPECT_TRUE(animator(c)->IsTriggerSet("Falling"));
    EXPECT_FALSE(animator(c)->IsTriggerSet("Idle"));
    EXPECT_EQ(c->GetNode()->Layer(), w.overlay());
    EXPECT_EQ(c->Visual()->GetNode()->Layer(), w.overlay());
    // Carried, it goes where the finger is and does not walk off.
    c->SetPosition({4.f, 3.f, 4.f});
    w.seconds(1.f);
    // Compared exactly: a whole second of frames must not shift a carried character at all,
    // neither by walking nor by falling.
    EXPECT_EQ(c->GetNode()->Position(), glm::vec3(4.f, 3.f, 4.f));
}

TEST_F(WanderTest, DroppedOnNothingItGlidesHomeLandsInIdleAndWalksToANewPoint) {
    SimpleCharacter* c = w.walker(w.red, points, true);
    w.seconds(0.5f);
    // Taken in the middle of the walk: home is the place where the character was picked up, not
    // where it was spawned.
    const glm::vec3 home = c->GetNode()->Position();
    c->Grab();
    c->SetPosition(home + glm::vec3(4.f, 2.f, 0.f));
    c->Release(false);
    // Still on the overlay while it glides: it cannot be picked up on the way.
    w.seconds(0.5f);
    EXPECT_EQ(c->GetNode()->Layer(), w.overlay());
    // After half a second at speed 4 it has covered 2 of about 4.47 units, so some 2.47 remain.
    EXPECT_GT(glm::distance(c->GetNode()->Position(), home), 0.5f);
    w.seconds(1.f);  // sqrt(20) / 4 = 1.12 s at the configured speed
    EXPECT_EQ(c->GetNode()->Layer(), w.interactable());
    EXPECT_EQ(c->Visual()->GetNode()->Layer(), w.interactable());
    EXPECT_TRUE(animator(c)->IsTriggerSet("Idle"));
    // Landing was only about 0.38 seconds ago, less than the shortest stand, so a landed character
    // sets off without standing first.
    ASSERT_TRUE(c->GetMover()->TargetPosition().has_value());
    EXPECT_TRUE(c->GetMover()->WalkAgent()->Enabled());
    EXPECT_TRUE(animator(c)->GetBool("Moving"));
}

TEST(SimpleCharacterTest, ShownCharacterWearsItsColourAndComesInAFreshIdle) {
    tt_test::CharacterCarWorld w;
    // No point giver is needed here, since a character that need not move asks for no target.
    SimpleCharacter* redOne = w.walker(w.red, nullptr, false);
    SimpleCharacter* blueOne = w.walker(w.blue, nullptr, false);
    EXPECT_EQ(redOne->Visual()->SharedMaterial(), w.red->CharacterMaterial);
    EXPECT_EQ(blueOne->Visual()->SharedMaterial(), w.blue->CharacterMaterial);
    EXPECT_EQ(redOne->Color(), w.red->CharacterMaterial->Color());
    EXPECT_NE(redOne->Color(), blueOne->Color());
    // Two shown characters drew two different poses of the three-pose cycle.
    EXPECT_NE(redOne->GetAnimator()->GetAnimator()->GetFloat("IdleIndex"),
              blueOne->GetAnimator()->GetAnimator()->GetFloat("IdleIndex"));
    EXPECT_EQ(redOne->GetNode()->Layer(), w.interactable());
}

}  // namespace

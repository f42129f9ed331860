#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "tests/game/levels/character_car/CharacterCarSceneWorld.h"

namespace {

using namespace GameplayLogic::Matching::CharacterCarMatching;
using tt_test::CharacterCarSceneWorld;

// How far a node's local rotation is turned from the authored one (which is none for legs).
float TurnDegrees(const engine::Node* node) {
    const glm::quat q = node->LocalRotation();
    return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(q.w))));
}

// Seats passengers in the first car without filling it, so they sit where the reset finds them.
std::set<CharacterBase*> SeatTwo(CharacterCarSceneWorld& w) {
    std::set<CharacterBase*> seated;
    CharacterCar* car = w.Cars().at(0);
    for (int i = 0; i < 2; ++i) {
        CharacterBase* c = w.FreeCharacter(car->MatchingConfig());
        if (!c) break;
        w.Drag(CharacterCarSceneWorld::Screen(c->GetNode()->Position() + glm::vec3(0.f, 0.9f, 0.f)),
               CharacterCarSceneWorld::Screen(car->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f)));
        if (c->GetNode()->Parent() == car->Spots()[static_cast<std::size_t>(i)]->GetNode()) seated.insert(c);
        w.runtime.RunFrames(10);
    }
    w.runtime.RunFrames(60);
    return seated;
}

// What every character taken from the pool shows right after it came on stage again.
void ExpectFresh(CharacterCarSceneWorld& w, const std::set<CharacterBase*>& sat) {
    int reused = 0;
    for (CharacterBase* c : w.Characters()) {
        ASSERT_NE(c, nullptr);
        engine::Animator* animator = c->GetAnimator()->GetAnimator();
        ASSERT_NE(animator, nullptr);
        const std::string state = animator->GetCurrentStateName();
        EXPECT_TRUE(state == "Idle" || state == "Moving") << "state " << state;
        EXPECT_FALSE(animator->IsTriggerSet("Sitting"));
        const engine::Node* leg = animator->GetNode()->Find("LegL");
        ASSERT_NE(leg, nullptr);
        EXPECT_LT(TurnDegrees(leg), 25.f) << "a leg of a " << state << " character";
        if (sat.count(c)) ++reused;
    }
    EXPECT_GT(reused, 0) << "a character that sat before came back from the pool";
}

TEST(CharacterPoolResetTest, ACharacterThatSatInTheLastLevelStandsFreshInTheNext) {
    CharacterCarSceneWorld w(9);
    w.Start();
    std::set<CharacterBase*> sat = SeatTwo(w);
    ASSERT_EQ(sat.size(), 2u);
    // The rest of the level, then the next one from the win.
    int drops = 0;
    w.FillCars(drops);
    for (CharacterBase* c : w.Characters()) sat.insert(c);
    w.runtime.RunFrames(60 * 6);
    ASSERT_EQ(w.completed, 1);
    Level* won = w.CurrentLevel();
    SDK::GameManager::Instance()->LoadLevel();
    w.runtime.RunFrames(90);
    ASSERT_NE(w.CurrentLevel(), won) << "the next level is on stage";
    w.MainSceneWorld::Start(2);
    ExpectFresh(w, sat);
}

TEST(CharacterPoolResetTest, ACharacterSeatedBeforeAReplayStandsFreshInTheReplay) {
    CharacterCarSceneWorld w(9);
    w.Start();
    const std::set<CharacterBase*> sat = SeatTwo(w);
    ASSERT_EQ(sat.size(), 2u);
    Level* level = w.CurrentLevel();
    SDK::GameManager::Instance()->LoadLevel();
    w.runtime.RunFrames(90);
    ASSERT_EQ(w.CurrentLevel(), level) << "the same level again";
    w.MainSceneWorld::Start(2);
    ExpectFresh(w, sat);
    // And the replay can be played to its end.
    w.runtime.RunFrames(60);
    int drops = 0;
    w.FillCars(drops);
    w.runtime.RunFrames(60 * 6);
    EXPECT_EQ(w.completed, 1);
}

// A level left while a wrong passenger waits to be blown out, or flies home, is played to its end
// on the next try: every character comes back on stage free to be picked up. Each colour in turn
// is the one seated first, so the characters stand and walk differently in each replay.
TEST(CharacterPoolResetTest, ALevelLeftWhileAPassengerIsThrownOutIsPlayedToItsEndNextTime) {
    for (int wait : {10, 75})  // frames after the wrong drop: still seated, then flying home
        for (std::size_t colour = 0, colours = 1; colour < colours; ++colour) {
            SCOPED_TRACE(testing::Message() << "wait " << wait << ", colour " << colour);
            CharacterCarSceneWorld w(10);
            w.Start();
            colours = w.FreeColours().size();
            ASSERT_GT(colours, 1u);
            CharacterCar* car = w.Cars().at(0);
            CharacterBase* first = w.FreeCharacter(w.FreeColours().at(colour));
            ASSERT_NE(first, nullptr);
            w.Drag(CharacterCarSceneWorld::Screen(first->GetNode()->Position() + glm::vec3(0.f, 0.9f, 0.f)),
                   CharacterCarSceneWorld::Screen(car->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f)));
            ASSERT_EQ(first->GetNode()->Parent(), car->Spots()[0]->GetNode()) << "the first drop seated its character";
            CharacterBase* wrong = nullptr;
            for (CharacterBase* c : w.Characters())
                if (c->Config() != first->Config() && c->GetNode()->Layer() == 8) wrong = c;
            ASSERT_NE(wrong, nullptr);
            w.Drag(CharacterCarSceneWorld::Screen(wrong->GetNode()->Position() + glm::vec3(0.f, 0.9f, 0.f)),
                   CharacterCarSceneWorld::Screen(car->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f)));
            ASSERT_EQ(wrong->GetNode()->Parent(), car->Spots()[1]->GetNode()) << "the wrong one waits in the next seat";
            w.runtime.RunFrames(wait);
            SDK::GameManager::Instance()->LoadLevel();
            w.runtime.RunFrames(90);
            w.MainSceneWorld::Start(60);
            for (CharacterBase* c : w.Characters()) {
                EXPECT_EQ(c->GetNode()->Layer(), 8) << "free to be picked up";
                EXPECT_FALSE(c->IsHidden());
            }
            int drops = 0;
            w.FillCars(drops);
            w.runtime.RunFrames(60 * 6);
            EXPECT_EQ(w.completed, 1);
        }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "tests/game/levels/character_car/CharacterCarSceneWorld.h"

namespace {

using namespace GameplayLogic::Matching::CharacterCarMatching;
using tt_test::CharacterCarSceneWorld;

std::string StateOf(CharacterBase* c) { return c->GetAnimator()->GetAnimator()->GetCurrentStateName(); }
// The local Euler angles of a bone of the character's rig, in degrees.
glm::vec3 BoneDegrees(CharacterBase* c, const char* bone) {
    const engine::Node* node = c->GetAnimator()->GetAnimator()->GetNode()->Find(bone);
    return node ? glm::degrees(glm::eulerAngles(node->LocalRotation())) : glm::vec3(0.f);
}

TEST(CharacterCelebrationTest, TheFullCarsPassengersCheerInTheirSeatsAsItDrivesOff) {
    CharacterCarSceneWorld w(9);
    w.Start();
    CharacterCar* car = w.Cars().at(0);
    std::vector<CharacterBase*> passengers;
    for (std::size_t seat = 0; seat < car->Spots().size(); ++seat) {
        CharacterBase* c = w.FreeCharacter(car->MatchingConfig());
        ASSERT_NE(c, nullptr);
        w.Drag(CharacterCarSceneWorld::Screen(c->GetNode()->Position() + glm::vec3(0.f, 0.9f, 0.f)),
               CharacterCarSceneWorld::Screen(car->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f)));
        ASSERT_EQ(c->GetNode()->Parent(), car->Spots()[seat]->GetNode());
        passengers.push_back(c);
        if (seat + 1 < car->Spots().size()) {
            w.runtime.RunFrames(30);
            EXPECT_EQ(StateOf(c), "Sitting") << "a passenger of a car still filling sits";
        }
    }
    // The drive starts a second after the car filled, then the cheer blends in.
    w.runtime.RunFrames(60 + 30);
    for (CharacterBase* c : passengers) {
        EXPECT_EQ(StateOf(c), "Win");
        EXPECT_NEAR(BoneDegrees(c, "LegL").x, -85.f, 3.f) << "still seated";
        EXPECT_GT(std::abs(BoneDegrees(c, "Body/ArmL").z), 110.f) << "arms up";
    }
}

TEST(CharacterCelebrationTest, AtTheWinEveryoneStillOnTheirFeetDances) {
    CharacterCarSceneWorld w(9);
    w.Start();
    SDK::GameManager::onLevelCompleted.Invoke();
    w.runtime.RunFrames(30);
    int dancing = 0;
    for (CharacterBase* c : w.Characters()) {
        EXPECT_EQ(StateOf(c), "Dance");
        EXPECT_FALSE(c->GetMover()->TargetPosition().has_value()) << "stopped walking";
        dancing += StateOf(c) == "Dance";
    }
    EXPECT_GT(dancing, 0);
}

}  // namespace

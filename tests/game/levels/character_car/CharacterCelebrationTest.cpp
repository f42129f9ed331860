/*
 * Plays level 9 in the full scene world and checks how characters behave when a car fills or the
 * level ends. Passengers are seated by pointer drags from the character's place on screen to the
 * car's, while the level's end is triggered by invoking the GameManager events directly. The
 * results are read from the animator's state, the bones, the node's parent and its layer. The
 * parameterised test repeats one wrong drop for a win and a loss, each with the passenger still
 * seated or already in flight.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/anim/Animator.h"
#include "tests/game/levels/character_car/CharacterCarSceneWorld.h"

namespace {

using namespace GameplayLogic::Matching::CharacterCarMatching;
using tt_test::CharacterCarSceneWorld;

// The first GetAnimator gives the character's wrapper, the second the engine animator inside it.
std::string StateOf(CharacterBase* c) { return c->GetAnimator()->GetAnimator()->GetCurrentStateName(); }
// The local Euler angles of a bone of the character's rig, in degrees.
glm::vec3 BoneDegrees(CharacterBase* c, const char* bone) {
    // A missing bone gives zero angles, which fail both pose checks below, so a renamed bone
    // cannot pass unnoticed.
    const engine::Node* node = c->GetAnimator()->GetAnimator()->GetNode()->Find(bone);
    return node ? glm::degrees(glm::eulerAngles(node->LocalRotation())) : glm::vec3(0.f);
}

TEST(CharacterCelebrationTest, TheFullCarsPassengersCheerInTheirSeatsAsItDrivesOff) {
    CharacterCarSceneWorld w(9);
    w.Start();
    CharacterCar* car = w.Cars().at(0);
    std::vector<CharacterBase*> passengers;
    for (std::size_t seat = 0; seat < car->Spots().size(); ++seat) {
        // The car's config is read again for each seat, because the car takes on the colour of its
        // first passenger and the later ones have to match it.
        CharacterBase* c = w.FreeCharacter(car->MatchingConfig());
        ASSERT_NE(c, nullptr);
        w.Drag(CharacterCarSceneWorld::Screen(c->GetNode()->Position() + glm::vec3(0.f, 0.9f, 0.f)),
               CharacterCarSceneWorld::Screen(car->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f)));
        // Seats are expected to fill in the order of Spots().
        ASSERT_EQ(c->GetNode()->Parent(), car->Spots()[seat]->GetNode());
        passengers.push_back(c);
        // The last passenger is left out, since its arrival fills the car and starts the drive.
        if (seat + 1 < car->Spots().size()) {
            w.runtime.RunFrames(30);
            EXPECT_EQ(StateOf(c), "Sitting") << "a passenger of a car still filling sits";
        }
    }
    // The drive starts a second after the car filled, then the cheer blends in.
    w.runtime.RunFrames(60 + 30);
    for (CharacterBase* c : passengers) {
        EXPECT_EQ(StateOf(c), "Win");
        // Legs still bent at about -85 degrees with the arms raised show that the cheer plays on
        // top of the seated pose instead of replacing it.
        EXPECT_NEAR(BoneDegrees(c, "LegL").x, -85.f, 3.f) << "still seated";
        // The absolute value accepts a turn in either direction about z.
        EXPECT_GT(std::abs(BoneDegrees(c, "Body/ArmL").z), 110.f) << "arms up";
    }
}

TEST(CharacterCelebrationTest, AtTheWinEveryoneStillOnTheirFeetDances) {
    CharacterCarSceneWorld w(9);
    w.Start();
    // No car has been filled, so every character is still on its feet when the win arrives.
    SDK::GameManager::onLevelCompleted.Invoke();
    w.runtime.RunFrames(30);
    // Counted so that an empty character list, which would skip every check in the loop, fails the
    // test.
    int dancing = 0;
    for (CharacterBase* c : w.Characters()) {
        EXPECT_EQ(StateOf(c), "Dance");
        EXPECT_FALSE(c->GetMover()->TargetPosition().has_value()) << "stopped walking";
        dancing += StateOf(c) == "Dance";
    }
    EXPECT_GT(dancing, 0);
}

// A character dropped into a wrong car at a level's end, won or lost: still waiting in the seat,
// or already thrown out and flying home on the drag layer.
struct LevelEndCase {
    // Also becomes the suffix of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    bool won;
    bool alreadyThrown;
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const LevelEndCase& c, std::ostream* os) { *os << c.name; }

class WrongPassengerAtLevelEndTest : public testing::TestWithParam<LevelEndCase> {};

TEST_P(WrongPassengerAtLevelEndTest, LandsAtHomeOffTheDragLayerWithoutWaitingForTheThrow) {
    const LevelEndCase& param = GetParam();
    CharacterCarSceneWorld w(9);
    w.Start();
    CharacterCar* car = w.Cars().at(0);
    CharacterBase* first = w.FreeCharacter(nullptr);
    ASSERT_NE(first, nullptr);
    // Positions are read at the moment of the drop, since characters may have walked on since the
    // last one.
    const auto drop = [&](CharacterBase* c) {
        w.Drag(CharacterCarSceneWorld::Screen(c->GetNode()->Position() + glm::vec3(0.f, 0.9f, 0.f)),
               CharacterCarSceneWorld::Screen(car->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f)));
    };
    drop(first);
    ASSERT_EQ(car->MatchingConfig(), first->Config());
    // There is no break, so the last character of another colour is taken. The first passenger
    // can't be chosen, as its config equals itself.
    CharacterBase* wrong = nullptr;
    for (CharacterBase* c : w.Characters())
        if (c->Config() != first->Config()) wrong = c;
    ASSERT_NE(wrong, nullptr);
    drop(wrong);
    const engine::Node* seat = car->Spots().at(1)->GetNode();
    ASSERT_EQ(wrong->GetNode()->Parent(), seat);
    // Copied before the event, so the landing is compared with the home as it was during the
    // throw.
    const glm::vec3 home = wrong->GetMover()->Home()->Position();
    // Stepping one frame at a time stops right after the passenger leaves the seat, while it is
    // still in the air. The limit of 180 frames ends the wait if it is never thrown.
    if (param.alreadyThrown) {
        // It sits a moment, then is thrown out and flies home on the drag layer.
        for (int frame = 0; frame < 180 && wrong->GetNode()->Parent() == seat; ++frame) w.runtime.RunFrames(1);
        ASSERT_NE(wrong->GetNode()->Parent(), seat);
        ASSERT_EQ(wrong->GetNode()->Layer(), wrong->InputData().Overlay.LayerInt) << "still in flight";
    }

    (param.won ? SDK::GameManager::onLevelCompleted : SDK::GameManager::onLevelFailed).Invoke();
    // At once, not after the throw's own time.
    EXPECT_NE(wrong->GetNode()->Parent(), seat);
    EXPECT_EQ(wrong->GetNode()->Layer(), wrong->InputData().Interactable.LayerInt);
    EXPECT_LT(glm::distance(wrong->GetNode()->Position(), home), 0.05f) << "landed where it was picked up";
    // No frame has run since the event until here. The extra 20 would reveal a leftover step of
    // the flight that moves the character back to the drag layer.
    w.runtime.RunFrames(20);
    EXPECT_EQ(wrong->GetNode()->Layer(), wrong->InputData().Interactable.LayerInt) << "and stays off the drag layer";
    if (param.won) {
        EXPECT_EQ(StateOf(wrong), "Dance");
    }
}

// The four cases cover both outcomes with both moments of the throw.
INSTANTIATE_TEST_SUITE_P(CharacterCelebrationTest, WrongPassengerAtLevelEndTest,
                         testing::Values(LevelEndCase{"WonWhileFlyingHome", true, true}, LevelEndCase{"LostWhileFlyingHome", false, true},
                                         LevelEndCase{"WonWhileWaitingInTheSeat", true, false},
                                         LevelEndCase{"LostWhileWaitingInTheSeat", false, false}),
                         [](const testing::TestParamInfo<LevelEndCase>& info) { return std::string(info.param.name); });

}  // namespace

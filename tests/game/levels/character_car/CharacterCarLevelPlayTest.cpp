/*
 * Wins two character-car levels in the main scene by dragging characters into cars, the second
 * level coming from a file added to the level list. A car without a colour takes that of its first
 * passenger, and each later drag looks for a free character to match. Seats fill in the order of
 * Spots, so the tests can name the seat a drop must take. After the last drop the frames run on
 * until the cars have left and the completion has been counted.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/content/Instantiator.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/levels/character_car/CharacterCar.h"
#include "game/levels/character_car/DateCar.h"
#include "game/levels/character_car/SimpleCharacterHandler.h"
#include "game/levels/vehicles/SimpleVehicleHandler.h"
#include "game/ui/PopupManager.h"
#include "tests/game/levels/character_car/CharacterCarSceneWorld.h"

namespace {

using namespace GameplayLogic::Matching::CharacterCarMatching;
using tt_test::CharacterCarSceneWorld;

TEST(CharacterCarLevelPlayTest, TheShippedLevelIsWonByDroppingWalkersIntoTheirCars) {
    CharacterCarSceneWorld w(9);
    ASSERT_NE(w.CurrentLevel()->GetNode()->GetComponentInChildren<SimpleCharacterHandler>(), nullptr)
        << "level 9 of the game is a character-car level";
    w.Start();
    ASSERT_EQ(w.Characters().size(), 6u);
    ASSERT_EQ(w.Cars().size(), 2u);
    // Everyone is on stage and walking about on screen.
    w.runtime.RunFrames(60);
    for (const auto& c : w.Characters()) {
        EXPECT_TRUE(c->GetNode()->ActiveInHierarchy());
        const glm::vec2 at = CharacterCarSceneWorld::Screen(c->GetNode()->Position());
        EXPECT_TRUE(at.x > 0.f && at.x < 540.f && at.y > 0.f && at.y < 960.f) << at.x << "," << at.y;
    }
    // A wrong colour first: the car takes the first character's colour, the other is thrown out.
    std::vector<CharacterCar*> cars = w.Cars();
    CharacterBase* first = w.FreeCharacter(nullptr);
    w.Drag(CharacterCarSceneWorld::Screen(first->GetNode()->Position() + glm::vec3(0.f, 0.9f, 0.f)),
           CharacterCarSceneWorld::Screen(cars[0]->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f)));
    ASSERT_EQ(cars[0]->MatchingConfig(), first->Config());
    CharacterBase* wrong = nullptr;
    // There is no break, so this ends with the last character whose colour differs from the car's.
    for (CharacterBase* c : w.Characters())
        if (c->Config() != first->Config()) wrong = c;
    ASSERT_NE(wrong, nullptr);
    w.Drag(CharacterCarSceneWorld::Screen(wrong->GetNode()->Position() + glm::vec3(0.f, 0.9f, 0.f)),
           CharacterCarSceneWorld::Screen(cars[0]->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f)));
    // A wrong colour is not refused at the door: the character first takes the next free seat,
    // index 1, and is thrown out from there.
    EXPECT_EQ(wrong->GetNode()->Parent(), cars[0]->Spots()[1]->GetNode());
    // Three seconds cover the one second in the seat and the 1.5 s from the explosion to the
    // landing.
    w.runtime.RunFrames(60 * 3);
    EXPECT_NE(wrong->GetNode()->Parent(), cars[0]->Spots()[1]->GetNode());
    EXPECT_EQ(wrong->GetNode()->Layer(), 8) << "landed and can be picked up again";

    int drops = 0;
    // Seat by seat; the first seat of the first car is already right.
    for (CharacterCar* car : cars)
        for (std::size_t seat = car == cars[0] ? 1 : 0; seat < car->Spots().size(); ++seat) {
            // The colour is read again for each seat, because the second car has none until its
            // first passenger sits down and must be matched from then on.
            CharacterBase* c = w.FreeCharacter(car->MatchingConfig());
            ASSERT_NE(c, nullptr);
            // Both screen points are worked out right before the drag, since the characters keep
            // walking between drops.
            w.Drag(CharacterCarSceneWorld::Screen(c->GetNode()->Position() + glm::vec3(0.f, 0.9f, 0.f)),
                   CharacterCarSceneWorld::Screen(car->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f)));
            ASSERT_EQ(c->GetNode()->Parent(), car->Spots()[seat]->GetNode());
            ++drops;
            w.runtime.RunFrames(10);
        }
    // The two cars have six seats together, and the first was filled before the counting began,
    // which leaves five.
    EXPECT_EQ(drops, 5);
    w.runtime.RunFrames(60 * 6);
    EXPECT_EQ(w.completed, 1);
    for (CharacterBase* c : w.Characters()) EXPECT_TRUE(c->IsHidden()) << "every passenger left with its car";
}

TEST(CharacterCarLevelPlayTest, TheDateCarLevelFileIsWonCoupleByCouple) {
    // Saved level number 10 has to select the added file; the check of the node's name below
    // confirms that this level was loaded.
    CharacterCarSceneWorld w(10, "levels/character_car/CharacterCarLevel02.json");
    ASSERT_NE(w.CurrentLevel(), nullptr);
    ASSERT_EQ(w.CurrentLevel()->GetNode()->Name(), "Character Car 2");
    w.Start();
    ASSERT_EQ(w.Cars().size(), 3u);
    for (CharacterCar* car : w.Cars()) EXPECT_NE(dynamic_cast<DateCar*>(car), nullptr);
    int drops = 0;
    w.FillCars(drops);
    // Three cars with a couple each make 3 x 2 = 6 drops. A failed ASSERT inside FillCars returns
    // only from that helper, so this count also shows that it ran to its end.
    EXPECT_EQ(drops, 6);
    w.runtime.RunFrames(60 * 6);
    EXPECT_EQ(w.completed, 1);
}

}  // namespace

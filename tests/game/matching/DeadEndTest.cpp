#include <gtest/gtest.h>

#include <map>

#include "engine/content/Instantiator.h"
#include "engine/prefs/Prefs.h"
#include "game/core/LevelManager.h"
#include "game/levels/character_car/CharacterCar.h"
#include "game/levels/character_car/SimpleCharacterHandler.h"
#include "game/levels/vehicles/SimpleVehicleHandler.h"
#include "game/matching/MatchingReceiverHandlerBase.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelFailed.h"
#include "tests/game/levels/car_truck/CarTruckWorld.h"

namespace {

using tt_test::CarTruckWorld;
using GameplayLogic::Matching::MatchingReceiverHandlerBase;
using GameplayLogic::Matching::VehicleReceiverLogic::SimpleVehicleHandler;
namespace cc = GameplayLogic::Matching::CharacterCarMatching;

constexpr const char* k_QueueLevel = "levels/car_truck/CarTruckLevel01.json";

SDK::Ui::Popup_LevelFailed* FailPopup() { return SDK::Ui::PopupManager::Instance()->GetPopup<SDK::Ui::Popup_LevelFailed>(); }

// The failure popup is open and its reason line reads `why`.
void ExpectLostBecause(const char* why) {
    SDK::Ui::Popup_LevelFailed* popup = FailPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->GetNode()->ActiveInHierarchy());
    ASSERT_NE(popup->Reason(), nullptr) << "the failure popup has a reason line";
    EXPECT_TRUE(popup->Reason()->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(popup->Reason()->GetText(), why);
}

// Shipped level 5: the third car of a colour on the second truck leaves that truck one car short
// and the other colour can never go anywhere; the level ends within a second as "No moves left!".
TEST(DeadEnd, ThirdCarOfAColourOnTheSecondTruckEndsTheLevel) {
    CarTruckWorld world(k_QueueLevel);
    const auto [queue, truck, first, colour] = world.StartWithTheFirstCarOnTheTruck();
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(first, nullptr);
    world.DropOn(world.FreeCarOf(colour), truck);
    world.Seconds(5.5f);
    ASSERT_EQ(queue->CompletedCarsAmount(), 1);
    EXPECT_TRUE(queue->CanStillBeWon()) << "three cars of the other colour are left for the second truck";
    auto* second = dynamic_cast<CarTruckWorld::Truck*>(queue->CurrentCar());
    ASSERT_NE(second, nullptr);
    CarTruckWorld::MovingCar* third = world.FreeCarOf(colour);
    ASSERT_NE(third, nullptr);
    world.DropOn(third, second);
    world.Seconds(0.05f);
    ASSERT_EQ(second->MatchingConfig(), colour);
    EXPECT_FALSE(queue->CanStillBeWon());
    world.Seconds(1.f);
    EXPECT_EQ(world.failed, 1) << "lost within a second of becoming unwinnable";
    EXPECT_EQ(world.completed, 0);
    ExpectLostBecause(MatchingReceiverHandlerBase::k_NoMovesReason);
    ASSERT_NE(FailPopup()->Progress(), nullptr);
    EXPECT_EQ(FailPopup()->Progress()->GetText(), "1/2 trucks") << "the first truck left full";
    world.Seconds(3.f);
    EXPECT_EQ(world.failed, 1) << "one loss only";
}

// A parked car of the wrong colour blown off a truck is replaced by a new car of its colour at a
// free parking place, so wrong drops never leave the level short; it is then still won.
TEST(DeadEnd, ParkedCarBlownOffATruckIsReplacedAndTheLevelIsStillWon) {
    CarTruckWorld world(k_QueueLevel);
    const auto [queue, truck, first, colour] = world.StartWithTheFirstCarOnTheTruck();
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(first, nullptr);
    world.Seconds(0.1f);
    // Two wrong cars, one after the other: each explodes a second later.
    for (int wrongDrop = 0; wrongDrop < 2; ++wrongDrop) {
        CarTruckWorld::MovingCar* wrong = nullptr;
        for (CarTruckWorld::MovingCar* car : world.FreeCars())
            if (car->Config() != colour) wrong = car;
        ASSERT_NE(wrong, nullptr);
        const CarTruckWorld::Config* other = wrong->Config();
        world.DropOn(wrong, truck);
        world.Seconds(1.5f);
        int others = 0;
        for (CarTruckWorld::MovingCar* car : world.FreeCars()) others += car->Config() == other;
        EXPECT_EQ(others, 3) << "the blown-off car was replaced, drop " << wrongDrop;
        EXPECT_TRUE(queue->CanStillBeWon());
    }
    EXPECT_EQ(world.FreeCars().size(), 5u);
    world.DropOn(world.FreeCarOf(colour), truck);
    world.Seconds(5.5f);
    auto* second = dynamic_cast<CarTruckWorld::Truck*>(queue->CurrentCar());
    ASSERT_NE(second, nullptr);
    CarTruckWorld::MovingCar* next = nullptr;
    for (CarTruckWorld::MovingCar* car : world.FreeCars())
        if (car->Config() != colour) next = car;
    ASSERT_NE(next, nullptr);
    world.DropOn(next, second);
    world.DropOn(world.FreeCarOf(next->Config(), next), second);
    world.Seconds(3.5f);
    EXPECT_EQ(world.completed, 1);
    EXPECT_EQ(world.failed, 0);
}

// The shipped character-car levels (9: two cars of three seats, 10: three date cars), with one
// colour split over two cars: neither car can ever be filled, so the level ends.
struct CharacterCarSceneWorld : tt_test::MainSceneWorld {
    explicit CharacterCarSceneWorld(int levelNumber) : MainSceneWorld(77, true) {
        engine::Prefs::SetInt("LevelSaving", levelNumber);
        engine::ContentReport report;
        LoadMainScene(report);
        ExpectNoProblems(report);
        ListenAndSettle();
    }
    Level* CurrentLevel() const { return LevelManager::Instance()->CurrentLevel(); }
    SimpleVehicleHandler* Cars() const { return CurrentLevel()->GetNode()->GetComponentInChildren<SimpleVehicleHandler>(); }
    cc::SimpleCharacter* FreeCharacter(const cc::CharacterCarMatchingConfig* kind) const {
        for (const auto& c : CurrentLevel()->GetNode()->GetComponentInChildren<cc::SimpleCharacterHandler>()->Characters())
            if (c && c->Config() == kind && c->GetNode()->Layer() == 8 && !c->IsHidden()) return c.Get();
        return nullptr;
    }
    void Seat(cc::SimpleCharacter* c, GameplayLogic::Matching::VehicleReceiverLogic::IVehicular* car) {
        Drag(Screen(c->GetNode()->Position() + glm::vec3(0.f, 0.9f, 0.f)), Screen(car->Transform()->Position() + glm::vec3(0.f, 1.f, 0.f)));
    }
};

class CharacterCarSplit : public ::testing::TestWithParam<int> {};

TEST_P(CharacterCarSplit, OneColourInTwoCarsEndsTheLevel) {
    CharacterCarSceneWorld w(GetParam());
    ASSERT_NE(w.Cars(), nullptr);
    w.Start(90);
    std::vector<GameplayLogic::Matching::VehicleReceiverLogic::IVehicular*> cars = w.Cars()->Cars();
    ASSERT_GE(cars.size(), 2u);
    const auto* colour = w.CurrentLevel()->GetNode()->GetComponentInChildren<cc::SimpleCharacterHandler>()->Characters().front()->Config();
    cc::SimpleCharacter* a = w.FreeCharacter(colour);
    ASSERT_NE(a, nullptr);
    w.Seat(a, cars[0]);
    w.runtime.RunFrames(10);
    EXPECT_TRUE(w.Cars()->CanStillBeWon());
    cc::SimpleCharacter* b = w.FreeCharacter(colour);
    ASSERT_NE(b, nullptr);
    w.Seat(b, cars[1]);
    w.runtime.RunFrames(3);
    ASSERT_EQ(dynamic_cast<cc::CharacterCar*>(cars[1]->Receiver())->MatchingConfig(), colour);
    EXPECT_FALSE(w.Cars()->CanStillBeWon());
    w.runtime.RunFrames(60);
    EXPECT_EQ(w.failed, 1) << "lost within a second";
    EXPECT_EQ(w.completed, 0);
    ExpectLostBecause(MatchingReceiverHandlerBase::k_NoMovesReason);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, CharacterCarSplit, ::testing::Values(9, 10));

}  // namespace

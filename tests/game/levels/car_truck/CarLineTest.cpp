/*
 * Plays two car-truck levels to check how cars come into play: the queue level has them parked at
 * points, the lane level sends them along moving lines. A line draws its driving time from a
 * range, so the drive test works out its expected positions from the time the line reports and
 * from the distance already covered. Seconds advances the game and its waits add up within a test,
 * which lets the checks sit just before and just after an event.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/tween/NodeTweens.h"
#include "game/levels/car_truck/CarMovingLine.h"
#include "game/levels/car_truck/SimpleCarCitySpawner.h"
#include "game/levels/car_truck/WheelRotator.h"
#include "tests/game/levels/car_truck/CarTruckWorld.h"

namespace {

using tt_test::CarTruckWorld;
using GameplayLogic::Matching::CarTruckMatching::CarMovingLine;

constexpr const char* k_QueueLevel = "levels/car_truck/CarTruckLevel01.json";
constexpr const char* k_LaneLevel = "levels/car_truck/CarTruckLevel02.json";

// A car belongs to a line when its starting point is that line's own node. The search goes through
// FreeCars, so only cars on the interactable layer are found.
std::vector<CarTruckWorld::MovingCar*> CarsFrom(CarTruckWorld& world, const CarMovingLine* line) {
    std::vector<CarTruckWorld::MovingCar*> cars;
    for (CarTruckWorld::MovingCar* car : world.FreeCars())
        if (car->StartingPoint() == line->GetNode()) cars.push_back(car);
    return cars;
}

// Two raw colours over six parking points: three parked cars of each, visible before the start.
TEST(SimpleCarCitySpawner, ParksThreeCarsOfEachColour) {
    {
        CarTruckWorld world(k_QueueLevel);
        // Keyed by the config's address: two cars count as the same colour only if they share one
        // config object.
        std::map<const CarTruckWorld::Config*, int> counts;
        for (CarTruckWorld::MovingCar* car : world.FreeCars()) {
            ++counts[car->Config()];
            EXPECT_FALSE(car->HideOnMovingBack());
            ASSERT_NE(car->StartingPoint(), nullptr);
            EXPECT_NEAR(glm::distance(car->GetNode()->Position(), car->StartingPoint()->Position()), 0.f, 1e-4f);
        }
        ASSERT_EQ(counts.size(), 2u);
        for (auto& [config, count] : counts) EXPECT_EQ(count, 3);
    }
}

// Every car of one line takes the line's one driving time, drawn inside its range, for 40 units,
// with its wheels turning; it vanishes on arrival.
TEST(CarMovingLine, CarsDriveFortyUnitsInTheLinesOneTimeAndVanish) {
    CarTruckWorld world(k_LaneLevel);
    std::vector<CarMovingLine*> lines = world.levelNode->GetComponentsInChildren<CarMovingLine>(false);
    ASSERT_EQ(lines.size(), 2u);
    world.Start();
    for (CarMovingLine* line : lines) {
        // For 40 units, 7 to 8 s means a speed between 5 and about 5.7 units a second.
        EXPECT_GE(line->CarMovingTime(), 7.f);
        EXPECT_LE(line->CarMovingTime(), 8.f);
        EXPECT_TRUE(line->IsSpawning());
    }
    std::vector<CarTruckWorld::MovingCar*> cars = CarsFrom(world, lines[0]);
    ASSERT_FALSE(cars.empty());
    CarTruckWorld::MovingCar* car = cars.front();
    const glm::vec3 start = lines[0]->GetNode()->Position();
    const glm::vec3 end = start + lines[0]->GetNode()->Forward() * 40.f;
    const float speed = 40.f / lines[0]->CarMovingTime();
    // The car may already be on its way when Start returns, so the time left comes from the
    // distance it still has to go. With a driving time of 8 s the speed is 5 units a second; after
    // 2 units, 38 remain, which take 7.6 s.
    const float travelled = glm::distance(car->GetNode()->Position(), start);
    EXPECT_TRUE(engine::Tweens::IsTweening(car->GetWheelRotator()->Wheels().front().Get())) << "wheels turn";
    const float left = (40.f - travelled) / speed;
    // Stops 0.2 s short of arrival, where a car at 5 units a second is still 1 unit from the end.
    // The later 0.4 s goes 0.2 s past arrival, so neither check depends on the exact frame.
    world.Seconds(left - 0.2f);
    EXPECT_TRUE(car->GetNode()->ActiveInHierarchy());
    EXPECT_NEAR(glm::distance(car->GetNode()->Position(), end), 0.2f * speed, 0.1f) << "straight at even speed";
    world.Seconds(0.4f);
    EXPECT_FALSE(car->GetNode()->ActiveInHierarchy()) << "gone at the end of the line";
}

// Grabbing a driving car stops it and its wheels; dropped on open ground it rushes back to the
// start of its line in 0.25 s and vanishes there.
TEST(CarMovingLine, GrabbedDrivingCarStopsAndDroppedOnGroundVanishesAtTheLineStart) {
    CarTruckWorld world(k_LaneLevel);
    world.Start();
    // Gives the line time to bring a car into view, since the press below needs one on screen.
    world.Seconds(3.f);
    CarMovingLine* line = world.levelNode->GetComponentsInChildren<CarMovingLine>(false).front();
    CarTruckWorld::MovingCar* car = nullptr;
    for (CarTruckWorld::MovingCar* candidate : CarsFrom(world, line)) {
        const glm::vec3 screen = engine::Camera::Main()->WorldToScreenPoint(candidate->GetNode()->Position());
        // The band leaves out cars near the left and right edges of the screen. There is no break,
        // so the last car that fits is taken.
        if (screen.x > 80.f && screen.x < 460.f) car = candidate;
    }
    ASSERT_NE(car, nullptr) << "a car of the line in view";
    world.Pointer(engine::PointerEvent::Type::Down, CarTruckWorld::Screen(car->GetNode()->Position() + glm::vec3(0.f, 0.6f, 0.f)));
    world.Seconds(0.05f);
    EXPECT_FALSE(engine::Tweens::IsTweening(car->GetNode())) << "stopped at once";
    // The wheels carry tweens on their own nodes, so stopping the car's tween alone would leave
    // them turning.
    EXPECT_FALSE(engine::Tweens::IsTweening(car->GetWheelRotator()->Wheels().front().Get()));
    const glm::vec2 ground = CarTruckWorld::Screen({-2.f, 0.f, -8.f});
    world.Pointer(engine::PointerEvent::Type::Move, ground);
    world.Pointer(engine::PointerEvent::Type::Up, ground);
    // These waits bracket the 0.25 s rush: the car is still shown after 0.2 s and gone after 0.3
    // s.
    world.Seconds(0.2f);
    EXPECT_TRUE(car->GetNode()->ActiveInHierarchy());
    world.Seconds(0.1f);
    EXPECT_FALSE(car->GetNode()->ActiveInHierarchy());
    // The hidden car keeps the position at which it vanished, so its arrival point can still be
    // measured.
    EXPECT_NEAR(glm::distance(car->GetNode()->Position(), line->GetNode()->Position()), 0.f, 0.01f);
}

// Completing the level stops the lines from spawning; cars already on the road finish their drive.
TEST(CarMovingLine, LevelCompletionStopsSpawningButNotDrivingCars) {
    CarTruckWorld world(k_LaneLevel);
    world.Start();
    world.Seconds(2.f);
    std::vector<CarMovingLine*> lines = world.levelNode->GetComponentsInChildren<CarMovingLine>(false);
    std::vector<CarTruckWorld::MovingCar*> driving = CarsFrom(world, lines[0]);
    ASSERT_FALSE(driving.empty());
    // Raises the completion event directly, so no truck has to be filled first.
    SDK::GameManager::onLevelCompleted.Invoke();
    for (CarMovingLine* line : lines) EXPECT_FALSE(line->IsSpawning());
    EXPECT_TRUE(engine::Tweens::IsTweening(driving.front()->GetNode())) << "still driving";
    const std::size_t before = CarsFrom(world, lines[0]).size();
    world.Seconds(3.f);
    // The number may fall as cars reach the end of the line, so the check is for no growth rather
    // than for an equal count.
    EXPECT_LE(CarsFrom(world, lines[0]).size(), before) << "no new car joined";
}

}  // namespace

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/levels/vehicles/Engine.h"
#include "tests/game/levels/car_truck/CarTruckWorld.h"

namespace {

using tt_test::CarTruckWorld;
using GameplayLogic::Matching::VehicleReceiverLogic::QueueVehicleHandler;

constexpr const char* k_Level1 = "levels/car_truck/CarTruckLevel01.json";

// The queue level won through the finger: two trucks of two cars each, the second truck
// driving in after the first left, the win 3 s after the last truck is full.
TEST(CarTruckLevelPlay, QueueLevelWonByDraggingCarsOntoTrucks) {
    CarTruckWorld world(k_Level1);
    ASSERT_NE(world.levelNode, nullptr);
    ASSERT_TRUE(world.levelNode->ActiveInHierarchy());
    // Parked cars are there from activation: three of each of the two colours.
    ASSERT_EQ(world.FreeCars().size(), 6u);
    world.Start();
    QueueVehicleHandler* queue = world.Queue();
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->WinAmount(), 2);

    for (int truckIndex = 0; truckIndex < 2; ++truckIndex) {
        auto* truck = dynamic_cast<CarTruckWorld::Truck*>(queue->CurrentCar());
        ASSERT_NE(truck, nullptr) << "truck " << truckIndex;
        ASSERT_TRUE(truck->GetNode()->ActiveInHierarchy());
        EXPECT_EQ(truck->MatchingConfig(), nullptr) << "a truck arrives without a colour";
        CarTruckWorld::MovingCar* first = world.FreeCarOf(nullptr);
        ASSERT_NE(first, nullptr);
        world.DropOn(first, truck);
        world.Seconds(0.2f);
        ASSERT_EQ(truck->MatchingConfig(), first->Config()) << "the first car gives the truck its colour";
        CarTruckWorld::MovingCar* second = world.FreeCarOf(first->Config(), first);
        ASSERT_NE(second, nullptr);
        world.DropOn(second, truck);
        world.Seconds(0.2f);
        EXPECT_EQ(queue->CompletedCarsAmount(), truckIndex + 1) << "a truck counts when it is full";
        if (truckIndex == 1) break;
        // Full: burst, honk and leave; the next truck is shown 2 s later and drives up to the stop.
        world.Seconds(5.5f);
        EXPECT_FALSE(truck->GetNode()->ActiveInHierarchy()) << "the full truck has left and hidden";
        ASSERT_NE(queue->CurrentCar(), nullptr);
        EXPECT_NEAR(glm::distance(queue->CurrentCar()->Transform()->Position(), queue->TargetPointData().Position), 0.f,
                    0.01f)
            << "the next truck stands at the stop";
    }
    world.Seconds(2.5f);
    EXPECT_EQ(world.completed, 0) << "the win waits for the handler's 3 s";
    world.Seconds(0.6f);
    EXPECT_EQ(world.completed, 1);
    EXPECT_EQ(world.failed, 0);
}

// A car of another colour stands on the truck for a second, then explodes and vanishes; the
// truck keeps its colour and is not full.
TEST(CarTruckLevelPlay, WrongColourCarExplodesOffTheTruck) {
    CarTruckWorld world(k_Level1);
    world.Start();
    auto* truck = dynamic_cast<CarTruckWorld::Truck*>(world.Queue()->CurrentCar());
    ASSERT_NE(truck, nullptr);
    CarTruckWorld::MovingCar* first = world.FreeCarOf(nullptr);
    ASSERT_NE(first, nullptr);
    world.DropOn(first, truck);
    world.Seconds(0.2f);
    CarTruckWorld::MovingCar* wrong = nullptr;
    for (CarTruckWorld::MovingCar* car : world.FreeCars())
        if (car->Config() != first->Config()) wrong = car;
    ASSERT_NE(wrong, nullptr);
    world.DropOn(wrong, truck);
    world.Seconds(0.5f);
    EXPECT_TRUE(wrong->GetNode()->ActiveInHierarchy()) << "it waits on the truck first";
    engine::Node* seat = wrong->GetNode()->Parent();
    world.Seconds(0.7f);
    // Blown off: gone from the truck (its pooled car may come back at once as the replacement).
    EXPECT_TRUE(!wrong->GetNode()->ActiveInHierarchy() || wrong->GetNode()->Parent() != seat) << "then it is blown off";
    ASSERT_NE(wrong->ExplosionVFX(), nullptr);
    EXPECT_TRUE(wrong->ExplosionVFX()->IsPlaying() || wrong->ExplosionVFX()->GetNode()->Parent() == nullptr);
    EXPECT_EQ(truck->MatchingConfig(), first->Config());
    EXPECT_EQ(world.Queue()->CompletedCarsAmount(), 0);
}

// A parked car dropped on empty ground goes back to its parking point and can be taken again.
TEST(CarTruckLevelPlay, ParkedCarDroppedOnGroundReturnsToItsPoint) {
    CarTruckWorld world(k_Level1);
    world.Start();
    CarTruckWorld::MovingCar* car = world.FreeCarOf(nullptr);
    ASSERT_NE(car, nullptr);
    const glm::vec3 home = car->StartingPoint()->Position();
    world.Drag(CarTruckWorld::Screen(car->GetNode()->Position() + glm::vec3(0.f, 0.6f, 0.f)),
               CarTruckWorld::Screen({-6.f, 0.f, 0.f}));
    world.Seconds(0.5f);
    EXPECT_TRUE(car->GetNode()->ActiveInHierarchy());
    EXPECT_NEAR(glm::distance(car->GetNode()->Position(), home), 0.f, 0.01f);
    EXPECT_EQ(car->GetNode()->Layer(), 8) << "grabbable again";
}

// The truck starts washed out and takes the first car's colour at full saturation and brightness.
TEST(CarTruckLevelPlay, TruckIsPaintedByItsFirstCar) {
    CarTruckWorld world(k_Level1);
    world.Start();
    auto* truck = dynamic_cast<CarTruckWorld::Truck*>(world.Queue()->CurrentCar());
    ASSERT_NE(truck, nullptr);
    engine::Material* body = truck->MeshRendererOfBody()->GetMaterial();
    EXPECT_LT(body->GetFloat(engine::Material::kSaturation), 0.5f);
    EXPECT_LT(body->GetFloat(engine::Material::kBrightness), 1.f);
    CarTruckWorld::MovingCar* first = world.FreeCarOf(nullptr);
    world.DropOn(first, truck);
    world.Seconds(0.7f);
    EXPECT_EQ(body->GetTexture(engine::Material::kAlbedoMap), first->Config()->VehicleReceiverTexture());
    EXPECT_FLOAT_EQ(body->GetFloat(engine::Material::kSaturation), 1.f);
    EXPECT_FLOAT_EQ(body->GetFloat(engine::Material::kBrightness), 1.f);
}

}  // namespace

namespace {

// A queue truck filled while it still drives in from the spawn point first reaches the stop, then
// leaves along its exit line and hides, like every full truck (shipped level 5, second truck, on a
// tablet's 3:4 screen, where the truck is in view a second and a half before it stops).
TEST(CarTruckLevelPlay, TruckFilledWhileDrivingInArrivesThenLeavesByItsExit) {
    CarTruckWorld world(k_Level1);
    world.platform->SetScreenSize({768, 1024});
    const auto [queue, truck, first, colour] = world.StartWithTheFirstCarOnTheTruck();
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(first, nullptr);
    world.DropOn(world.FreeCarOf(colour, first), truck);
    ASSERT_EQ(queue->CompletedCarsAmount(), 1);
    auto* second = dynamic_cast<CarTruckWorld::Truck*>(queue->CurrentCar());
    ASSERT_NE(second, nullptr);
    const glm::vec3 stop = queue->TargetPointData().Position;
    // Shown at 2 s, idling until 3 s, driving to the stop until 5 s: as soon as its bed is on
    // screen, two quick drops fill it, before its full act's ignition (1 s later) would find it arrived.
    int frames = 0;
    for (; frames < 60 * 5; ++frames) {
        world.runtime.Step();
        if (second->GetNode()->ActiveInHierarchy() && CarTruckWorld::Screen(second->GetNode()->Position()).x > 2.f) break;
    }
    ASSERT_LT(frames, 60 * 3 + 50) << "in view soon enough that its full act starts before it stops";
    ASSERT_GT(glm::distance(second->GetNode()->Position(), stop), 1.f) << "still driving in";
    auto quickDrop = [&](CarTruckWorld::MovingCar* car) {
        ASSERT_NE(car, nullptr);
        const glm::vec2 from = CarTruckWorld::Screen(car->GetNode()->Position() + glm::vec3(0.f, 0.6f, 0.f));
        world.Pointer(engine::PointerEvent::Type::Down, from);
        const glm::vec2 to = CarTruckWorld::Screen(second->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f));
        world.Pointer(engine::PointerEvent::Type::Move, (from + to) * 0.5f);
        world.Pointer(engine::PointerEvent::Type::Up, CarTruckWorld::Screen(second->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f)));
    };
    CarTruckWorld::MovingCar* a = nullptr;
    for (CarTruckWorld::MovingCar* car : world.FreeCars())
        if (car->Config() != colour) a = car;
    quickDrop(a);
    quickDrop(world.FreeCarOf(a->Config(), a));
    ASSERT_EQ(queue->CompletedCarsAmount(), 2) << "filled while driving in";
    ASSERT_GT(glm::distance(second->GetNode()->Position(), stop), 0.1f);
    bool atStop = false;
    float furthest = -1000.f;
    for (int frame = 0; frame < 60 * 7 && second->GetNode()->ActiveInHierarchy() && !second->IsHidden(); ++frame) {
        world.runtime.Step();
        if (glm::distance(second->GetNode()->Position() * glm::vec3(1.f, 0.f, 1.f), stop) < 0.3f) atStop = true;
        if (atStop) furthest = std::max(furthest, second->GetNode()->Position().z);
    }
    EXPECT_TRUE(atStop) << "it reached the stop first";
    EXPECT_GT(furthest, stop.z + 20.f) << "then drove off along its exit line";
    EXPECT_TRUE(second->IsHidden() || !second->GetNode()->ActiveInHierarchy()) << "and hid on arrival";
    world.Seconds(1.f);
    EXPECT_EQ(world.completed, 1);
}

}  // namespace

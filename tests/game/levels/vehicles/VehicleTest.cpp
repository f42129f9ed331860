#include <gtest/gtest.h>

#include <map>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/GameConfig.h"
#include "game/levels/car_truck/TruckEngine.h"
#include "game/levels/vehicles/Engine.h"
#include "tests/game/levels/car_truck/CarTruckWorld.h"

namespace {

using tt_test::CarTruckWorld;
using GameplayLogic::Matching::CarTruckMatching::TruckEngine;
using GameplayLogic::Matching::VehicleReceiverLogic::Engine;
using GameplayLogic::Matching::VehicleReceiverLogic::QueueVehicleHandler;
using GameplayLogic::Matching::VehicleReceiverLogic::SimpleVehicleHandler;

constexpr const char* k_QueueLevel = "levels/car_truck/CarTruckLevel01.json";
constexpr const char* k_LaneLevel = "levels/car_truck/CarTruckLevel02.json";

// Loads `count` cars of the truck's colour (its own or, without one, the first free car's).
void Load(CarTruckWorld& world, CarTruckWorld::Truck* truck, int count) {
    for (int i = 0; i < count; ++i) {
        CarTruckWorld::MovingCar* car = world.FreeCarOf(truck->MatchingConfig());
        ASSERT_NE(car, nullptr);
        car->Grab();
        truck->Receive(car);
    }
}

// Three recorded poses: three trucks, a counter of 3 with the truck icon, a count at the moment a
// truck is full (not when it has left), and the win 3 s after the third one.
TEST(SimpleVehicleHandler, CountsFullTrucksAndWinsThreeSecondsAfterTheLast) {
    CarTruckWorld world(k_LaneLevel);
    auto* handler = world.levelNode->GetComponentInChildren<SimpleVehicleHandler>(true);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->WinAmount(), 3);
    EXPECT_EQ(handler->m_Icon(), GameConfig::Instance()->Popup().LevelVisualData.Truck);
    EXPECT_NE(handler->m_Icon(), GameConfig::Instance()->Popup().LevelVisualData.Car);
    EXPECT_TRUE(world.ShownTrucks().empty()) << "trucks wait, inactive, for the level start";
    world.Start();
    world.Seconds(6.f);  // the lanes bring cars on screen
    std::vector<GameplayLogic::Matching::VehicleReceiverLogic::IVehicular*> cars = handler->Cars();
    ASSERT_EQ(cars.size(), 3u);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        auto* truck = dynamic_cast<CarTruckWorld::Truck*>(cars[i]->Receiver());
        ASSERT_NE(truck, nullptr);
        EXPECT_NEAR(glm::distance(truck->GetNode()->Position(), handler->Points()[i].Position), 0.f, 1e-3f);
        Load(world, truck, 2);
        EXPECT_EQ(handler->CompletedCarsAmount(), static_cast<int>(i) + 1) << "counted when full";
        EXPECT_TRUE(truck->GetNode()->ActiveInHierarchy()) << "still there when counted";
    }
    world.Seconds(2.9f);
    EXPECT_EQ(world.completed, 0);
    world.Seconds(0.2f);
    EXPECT_EQ(world.completed, 1);
}

// The full truck bursts where it stands, ignites a second later (smoke, shake), drives to its exit
// point read when the drive starts, and hides with its cars; the burst stays behind.
TEST(VehicleReceiverBase, FullTruckBurstsIgnitesDrivesToTheExitReadAtDriveStartAndHides) {
    CarTruckWorld world(k_QueueLevel);
    world.Start();
    auto* queue = world.Queue();
    auto* truck = dynamic_cast<CarTruckWorld::Truck*>(queue->CurrentCar());
    ASSERT_NE(truck, nullptr);
    Engine* motor = truck->GetEngine();
    ASSERT_NE(motor, nullptr);
    const glm::vec3 fullAt = truck->GetNode()->Position();
    CarTruckWorld::MovingCar* firstCar = world.FreeCarOf(nullptr);
    Load(world, truck, 2);
    engine::ParticleSystem* burst = truck->FilledVFX();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->GetNode()->Parent(), nullptr) << "the burst is left in the world";
    world.Seconds(0.9f);
    EXPECT_FALSE(motor->SmokeVFX()->IsPlaying());
    world.Seconds(0.2f);
    EXPECT_TRUE(motor->SmokeVFX()->IsPlaying()) << "ignited one second after full";
    // Moved before the drive starts (one second after ignition): the truck goes there instead.
    const glm::vec3 detour = fullAt + glm::vec3(6.f, 0.f, 10.f);
    motor->SetMovingPoint(detour);
    world.Seconds(0.8f);
    EXPECT_NEAR(glm::distance(truck->GetNode()->Position(), fullAt), 0.f, 0.05f) << "idling, not yet driving";
    world.Seconds(1.9f);
    EXPECT_TRUE(truck->GetNode()->ActiveInHierarchy());
    EXPECT_GT(glm::distance(truck->GetNode()->Position(), fullAt), 3.f);
    world.Seconds(0.3f);
    EXPECT_FALSE(truck->GetNode()->ActiveInHierarchy()) << "hidden on arrival";
    // The idle shake scales the truck, and the point rides on it: a few hundredths off at most.
    EXPECT_NEAR(glm::distance(truck->GetNode()->Position(), detour), 0.f, 0.1f) << "it went to the moved point";
    EXPECT_FALSE(firstCar->GetNode()->ActiveInHierarchy()) << "its cars leave with it";
    EXPECT_NEAR(glm::distance(burst->GetNode()->Position(), fullAt + glm::vec3(0.f, 2.2f, 0.f)), 0.f, 0.01f);
}

// A truck taken from the pool again is unpainted, has no colour and has its burst back on board.
TEST(VehicleReceiverBase, ReusedTruckIsUnpaintedWithoutKindAndHasItsBurstBack) {
    CarTruckWorld world(k_QueueLevel);
    world.Start();
    auto* queue = world.Queue();
    auto* truck = dynamic_cast<CarTruckWorld::Truck*>(queue->CurrentCar());
    ASSERT_NE(truck, nullptr);
    engine::Material* body = truck->MeshRendererOfBody()->GetMaterial();
    const float washedOut = body->GetFloat(engine::Material::kSaturation);
    const engine::Texture* unpainted = body->GetTexture(engine::Material::kAlbedoMap);
    Load(world, truck, 2);
    world.Seconds(4.5f);
    ASSERT_FALSE(truck->GetNode()->ActiveInHierarchy());
    // Shown again the way a handler shows a pooled vehicle.
    truck->Show();
    world.Seconds(0.1f);
    EXPECT_EQ(truck->MatchingConfig(), nullptr);
    EXPECT_FLOAT_EQ(body->GetFloat(engine::Material::kSaturation), washedOut);
    EXPECT_EQ(body->GetTexture(engine::Material::kAlbedoMap), unpainted);
    EXPECT_EQ(truck->FilledVFX()->GetNode()->Parent(), truck->GetNode());
}

// The queue: the next truck is placed at the spawn point, shown 2 s after the first is full,
// and drives to the stop; after the needed amount no further truck is placed.
TEST(QueueVehicleHandler, NextTruckShowsAtTheSpawnPointAfterTwoSecondsAndDrivesToTheStop) {
    CarTruckWorld world(k_QueueLevel);
    world.Start();
    auto* queue = world.Queue();
    auto* first = dynamic_cast<CarTruckWorld::Truck*>(queue->CurrentCar());
    ASSERT_NE(first, nullptr);
    Load(world, first, 2);
    auto* next = dynamic_cast<CarTruckWorld::Truck*>(queue->CurrentCar());
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, first);
    EXPECT_FALSE(next->GetNode()->ActiveInHierarchy());
    EXPECT_NEAR(glm::distance(next->GetNode()->Position(), queue->SpawnPointData().Position), 0.f, 1e-3f);
    world.Seconds(1.9f);
    EXPECT_FALSE(next->GetNode()->ActiveInHierarchy());
    world.Seconds(0.2f);
    EXPECT_TRUE(next->GetNode()->ActiveInHierarchy());
    world.Seconds(3.2f);
    EXPECT_NEAR(glm::distance(next->GetNode()->Position(), queue->TargetPointData().Position), 0.f, 0.01f);
    Load(world, next, 2);
    EXPECT_EQ(queue->CurrentCar(), nullptr) << "no third truck";
    world.Seconds(3.1f);
    EXPECT_EQ(world.completed, 1);
}

// A truck higher than 10 units levels its pitch 0.3 s after its turn; one at 10 never does.
TEST(TruckEngine, SlamsOnlyAboveTenUnits) {
    CarTruckWorld world(k_QueueLevel);
    struct Case {
        float height;
        bool slams;
    };
    for (Case c : {Case{12.f, true}, Case{10.f, false}}) {
        SCOPED_TRACE(c.height);
        engine::Node* node = engine::SceneLoader::Instantiate("prefabs/vehicles/Truck.json", world.Scene());
        ASSERT_NE(node, nullptr);
        node->SetActive(true);
        node->SetPosition({0.f, c.height, 0.f});
        auto* motor = node->GetComponent<TruckEngine>();
        ASSERT_NE(motor, nullptr);
        // Downhill, so the turn pitches the nose down.
        motor->SetMovingPoint({0.f, 0.f, 30.f});
        motor->Ignite(nullptr);
        EXPECT_EQ(motor->NeedToSlam(), c.slams);
        world.Seconds(2.2f);  // idle 1 s, turn 1 s
        const float pitchAfterTurn = std::abs(node->EulerAngles().x);
        world.Seconds(0.6f);
        const float pitch = std::min(std::abs(node->EulerAngles().x), std::abs(360.f - node->EulerAngles().x));
        EXPECT_GT(pitchAfterTurn, 5.f);
        if (c.slams) EXPECT_LT(pitch, 0.5f);
        else EXPECT_GT(pitch, 5.f);
    }
}

}  // namespace

namespace {

// The lane level lost on time and played again: the same level node comes back with three
// fresh, unpainted trucks and its parked cars, the counter at zero.
TEST(SimpleVehicleHandler, LevelLostOnTimeComesBackWithFreshTrucks) {
    CarTruckWorld world(k_LaneLevel);
    auto* handler = world.levelNode->GetComponentInChildren<SimpleVehicleHandler>(true);
    world.Start();
    world.Seconds(6.f);
    auto* painted = dynamic_cast<CarTruckWorld::Truck*>(handler->Cars().front()->Receiver());
    Load(world, painted, 1);
    ASSERT_NE(painted->MatchingConfig(), nullptr);
    world.Seconds(86.f);
    EXPECT_EQ(world.failed, 1);
    EXPECT_EQ(world.completed, 0);
    SDK::GameManager::Instance()->LoadLevel();
    world.Seconds(1.f);
    ASSERT_TRUE(world.levelNode->ActiveInHierarchy());
    EXPECT_EQ(handler->CompletedCarsAmount(), 0);
    ASSERT_EQ(handler->Cars().size(), 3u);
    world.Start();
    std::vector<CarTruckWorld::Truck*> trucks = world.ShownTrucks();
    EXPECT_EQ(trucks.size(), 3u) << "only the new trucks are in play";
    for (CarTruckWorld::Truck* truck : trucks) {
        EXPECT_EQ(truck->MatchingConfig(), nullptr);
        for (const auto& spot : truck->Spots()) EXPECT_FALSE(spot->IsTaken());
    }
    int parked = 0;
    for (CarTruckWorld::MovingCar* car : world.FreeCars()) parked += car->HideOnMovingBack() ? 0 : 1;
    EXPECT_EQ(parked, 3);
}

}  // namespace

namespace {

// Authoring: a sample truck under the handler becomes a recorded pose with its angles in
// [0, 360) and its engine's exit point; the queue handler's spawn point moves onto the stop.
TEST(VehicleSavingPoint, RecordedFromSampleTrucksUnderTheHandlers) {
    CarTruckWorld world(k_QueueLevel);
    engine::Node* simpleNode = world.Scene().CreateNode("Simple");
    auto* simple = simpleNode->AddComponent<SimpleVehicleHandler>();
    engine::Node* sample = engine::SceneLoader::Instantiate("prefabs/vehicles/Truck.json", world.Scene(), simpleNode);
    ASSERT_NE(sample, nullptr);
    sample->SetPosition({2.f, 0.5f, -3.f});
    sample->SetEulerAngles({0.f, -90.f, 0.f});
    simple->setupCarPoints();
    ASSERT_EQ(simple->Points().size(), 1u);
    const auto& point = simple->Points().front();
    EXPECT_NEAR(glm::distance(point.Position, glm::vec3(2.f, 0.5f, -3.f)), 0.f, 1e-4f);
    EXPECT_NEAR(point.Rotation.y, 270.f, 1e-3f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(point.Rotation[i], 0.f);
        EXPECT_LT(point.Rotation[i], 360.f);
    }
    // The exit point sits 30 units ahead of the truck; turned to -90 that is towards -x.
    EXPECT_NEAR(glm::distance(point.TargetMovingPosition, glm::vec3(-28.f, 0.5f, -3.f)), 0.f, 1e-3f);

    engine::Node* queueNode = world.Scene().CreateNode("Queue");
    engine::Node* spawn = queueNode->CreateChild("SpawnPoint");
    auto* queue = queueNode->AddComponent<QueueVehicleHandler>();
    engine::Node* stop = engine::SceneLoader::Instantiate("prefabs/vehicles/Truck.json", world.Scene(), queueNode);
    stop->SetPosition({1.f, 0.f, 4.f});
    queue->setupTargetPoint();
    EXPECT_NEAR(glm::distance(queue->TargetPointData().Position, glm::vec3(1.f, 0.f, 4.f)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(queue->TargetPointData().TargetMovingPosition, glm::vec3(1.f, 0.f, 34.f)), 0.f, 1e-3f);
    EXPECT_NEAR(glm::distance(spawn->Position(), glm::vec3(1.f, 0.f, 4.f)), 0.f, 1e-4f);
}

}  // namespace

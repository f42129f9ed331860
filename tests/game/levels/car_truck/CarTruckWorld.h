#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/levels/car_truck/MovingCar.h"
#include "game/levels/car_truck/Truck.h"
#include "game/levels/vehicles/QueueVehicleHandler.h"
#include "game/levels/vehicles/SimpleVehicleHandler.h"
#include "tests/game/core/MainSceneWorld.h"

namespace tt_test {

// The shipped main scene with one car-truck level file added as the last level of the
// level manager and loaded; the player reaches it only through injected pointer events.
struct CarTruckWorld : MainSceneWorld {
    using MovingCar = GameplayLogic::Matching::CarTruckMatching::MovingCar;
    using Truck = GameplayLogic::Matching::CarTruckMatching::Truck;
    using Config = GameplayLogic::Matching::CarTruckMatching::CarTruckMatchingConfig;
    using QueueHandler = GameplayLogic::Matching::VehicleReceiverLogic::QueueVehicleHandler;
    engine::Node* levelNode = nullptr;

    explicit CarTruckWorld(const std::string& levelFile) : MainSceneWorld(77) {
        engine::ContentReport report;
        LoadMainScene(report);
        LevelManager* levels = LevelManager::Instance();
        if (levels) {
            levelNode = engine::SceneLoader::Instantiate(levelFile, Scene(), levels->GetNode(), report);
            levels->setRefs();
            engine::Prefs::SetInt("LevelSaving", static_cast<int>(levels->Levels().size()));
        }
        ExpectNoProblems(report);
        ListenAndSettle();
    }

    void Start() { MainSceneWorld::Start(30); }

    // The level's truck queue.
    QueueHandler* Queue() const { return levelNode->GetComponentInChildren<QueueHandler>(true); }

    // How a queue level's play opens: the truck at the stop, the first free car dropped on it, that car's colour.
    struct Opening {
        QueueHandler* queue = nullptr;
        Truck* truck = nullptr;
        MovingCar* first = nullptr;
        const Config* colour = nullptr;
    };
    // Starts the level and drops the first free car on the truck at the stop; with no truck or no
    // car the missing one is null and nothing is dropped.
    Opening StartWithTheFirstCarOnTheTruck() {
        Start();
        Opening o;
        o.queue = Queue();
        o.truck = dynamic_cast<Truck*>(o.queue->CurrentCar());
        if (!o.truck) return o;
        o.first = FreeCarOf(nullptr);
        if (!o.first) return o;
        o.colour = o.first->Config();
        DropOn(o.first, o.truck);
        return o;
    }

    // Cars in play that a press can pick up (on the interactable layer).
    std::vector<MovingCar*> FreeCars() {
        std::vector<MovingCar*> cars;
        for (const auto& root : Scene().Roots())
            for (MovingCar* car : root->GetComponentsInChildren<MovingCar>(false))
                if (car->GetNode()->Layer() == 8) cars.push_back(car);
        return cars;
    }
    std::vector<Truck*> ShownTrucks() {
        std::vector<Truck*> trucks;
        for (const auto& root : Scene().Roots())
            for (Truck* truck : root->GetComponentsInChildren<Truck>(false)) trucks.push_back(truck);
        return trucks;
    }
    // Drags `car` onto the middle of the truck's bed.
    void DropOn(MovingCar* car, Truck* truck) {
        const glm::vec3 bed = truck->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f);
        Drag(Screen(car->GetNode()->Position() + glm::vec3(0.f, 0.6f, 0.f)), Screen(bed));
    }
    MovingCar* FreeCarOf(const Config* kind, const MovingCar* other = nullptr) {
        for (MovingCar* car : FreeCars())
            if ((!kind || car->Config() == kind) && car != other) return car;
        return nullptr;
    }
};

}  // namespace tt_test

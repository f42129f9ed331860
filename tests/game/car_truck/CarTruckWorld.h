/*
 * Loads the main scene, adds one level file to it and plays that level through pointer input. The
 * constructor registers the systems, loads the content, selects the new level through the stored
 * level number and runs the start-up frames. A test then calls Start, looks up cars and trucks,
 * and drags one onto the other; each drag turns world positions into screen points and feeds them
 * to the platform one frame at a time. The two counters record how often the level was won or
 * lost.
 */
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSimulator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiCanvasSystem.h"
#include "engine/ui/UiEventSystem.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/levels/car_truck/MovingCar.h"
#include "game/levels/car_truck/Truck.h"
#include "game/levels/vehicles/QueueVehicleHandler.h"
#include "game/levels/vehicles/SimpleVehicleHandler.h"
#include "game/ui/PopupManager.h"
#include "game/ui/Popup_LevelStart.h"
#include "tests/game/core/CoreTestWorld.h"

namespace tt_test {

// The shipped main scene, headless, with one car-truck level file added as the last level of the
// level manager and loaded; the player reaches it only through injected pointer events.
struct CarTruckWorld : CoreTestWorld {
    using MovingCar = GameplayLogic::Matching::CarTruckMatching::MovingCar;
    using Truck = GameplayLogic::Matching::CarTruckMatching::Truck;
    using Config = GameplayLogic::Matching::CarTruckMatching::CarTruckMatchingConfig;
    // Counters and not flags, so a test can also notice an event that was raised twice.
    int completed = 0;
    int failed = 0;
    engine::EventToken completedToken = 0, failedToken = 0;
    engine::Node* levelNode = nullptr;

    explicit CarTruckWorld(const std::string& levelFile) {
        runtime.AddSystem<engine::ui::UiEventSystem>();
        engine::PhysicsWorld::Obtain();
        runtime.AddSystem<engine::AudioSystem>(false);
        runtime.AddSystem<engine::TweenManager>();
        runtime.AddSystem<engine::ui::UiCanvasSystem>();
        engine::ParticleSimulator::Obtain();
        // A fixed seed makes the random choices repeat from run to run.
        engine::Random::Seed(77);
        engine::Assets::SetRoot(TT_CONTENT_DIR);
        engine::ContentReport report;
        engine::SceneLoader::LoadScene("scenes/main.json", Scene(), report);
        LevelManager* levels = LevelManager::Instance();
        if (levels) {
            levelNode = engine::SceneLoader::Instantiate(levelFile, Scene(), levels->GetNode(), report);
            // The level list has to be gathered again after the new node is attached; otherwise
            // the size stored next would not include it. Stored numbers count from one, so with
            // six levels in the list the value 6 selects the added one.
            levels->setRefs();
            engine::Prefs::SetInt("LevelSaving", static_cast<int>(levels->Levels().size()));
        }
        // Content problems are reported as non-fatal failures, so every one is listed and the
        // world is still built.
        for (auto& p : report.Problems()) ADD_FAILURE() << p.file << " " << p.jsonPath << ": " << p.message;
        completedToken = SDK::GameManager::onLevelCompleted.Add([this] { ++completed; });
        failedToken = SDK::GameManager::onLevelFailed.Add([this] { ++failed; });
        // The stored number must be in place before these frames, because start-up reads it while
        // they run.
        runtime.RunFrames(40);
    }
    // The callbacks capture this object and the events are static, so both must be removed before
    // the object goes away.
    ~CarTruckWorld() {
        SDK::GameManager::onLevelCompleted.Remove(completedToken);
        SDK::GameManager::onLevelFailed.Remove(failedToken);
        runtime.ClearScene();
        engine::Assets::SetRoot(".");
    }

    void Start() {
        SDK::Ui::PopupManager::Instance()->GetPopup<SDK::Ui::StartLogic::Popup_LevelStart>()->Close(true);
        SDK::GameManager::Instance()->StartLevel();
        runtime.RunFrames(30);
    }
    // Converts at 60 frames a second, rounded to the nearest frame: 0.33 s is 19.8 frames and runs
    // 20.
    void Seconds(float s) { runtime.RunFrames(static_cast<int>(s * 60.f + 0.5f)); }

    // Each event gets a frame of its own, so a press and a release are not handled in the same
    // step.
    void Pointer(engine::PointerEvent::Type type, glm::vec2 at) {
        platform->Inject(engine::PointerEvent{type, 0, at});
        runtime.Step();
    }
    // Takes ten frames: the press, eight equal moves and the release. From x = 0 to x = 80 the
    // moves land on 10, 20 and so on up to 80, so the last one is already at the release point.
    void Drag(glm::vec2 from, glm::vec2 to) {
        Pointer(engine::PointerEvent::Type::Down, from);
        for (int i = 1; i <= 8; ++i) Pointer(engine::PointerEvent::Type::Move, from + (to - from) * (i / 8.f));
        Pointer(engine::PointerEvent::Type::Up, to);
    }
    static glm::vec2 Screen(const glm::vec3& world) { return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world)); }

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
        // Both screen points are worked out before the press, so the drag does not follow a truck
        // that moves meanwhile.
        Drag(Screen(car->GetNode()->Position() + glm::vec3(0.f, 0.6f, 0.f)), Screen(bed));
    }
    // A null kind accepts any car. Passing a car already found as `other` gives a different one of
    // the same kind; the result is null when there is none.
    MovingCar* FreeCarOf(const Config* kind, const MovingCar* other = nullptr) {
        for (MovingCar* car : FreeCars())
            if ((!kind || car->Config() == kind) && car != other) return car;
        return nullptr;
    }
};

}  // namespace tt_test

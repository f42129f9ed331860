/*
 * Plays a level by dragging cars onto trucks, one drag per turn. Play gathers the standing trucks
 * that have a free spot and the cars well inside the screen, pairs a truck with a car of the same
 * config, and queues the drag on the finger. It then sits out a number of its own calls before it
 * looks at the scene again, so nothing about cars or trucks is kept between drags.
 */
#include "app/CarTruckLevelPlayer.h"

#include <map>

#include "app/AutoplayFinger.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/core/Level.h"
#include "game/levels/car_truck/MovingCar.h"
#include "game/levels/car_truck/Truck.h"
#include "game/levels/vehicles/Engine.h"
#include "game/levels/vehicles/QueueVehicleHandler.h"
#include "game/levels/vehicles/SimpleVehicleHandler.h"
#include "game/matching/Spot.h"

namespace app {

using GameplayLogic::Matching::VehicleReceiverLogic::QueueVehicleHandler;
using GameplayLogic::Matching::VehicleReceiverLogic::SimpleVehicleHandler;
using GameplayLogic::Matching::VehicleReceiverLogic::VehicleHandlerBase;
using GameplayLogic::Matching::VehicleReceiverLogic::VehicleType;

CarTruckLevelPlayer::CarTruckLevelPlayer(VehicleHandlerBase& handler) : m_handler(&handler) {}

VehicleHandlerBase* CarTruckLevelPlayer::TruckHandler(Level& level) {
    for (VehicleHandlerBase* handler : level.GetNode()->GetComponentsInChildren<VehicleHandlerBase>(false))
        if (handler->CarType() == VehicleType::Truck) return handler;
    return nullptr;
}

bool CarTruckLevelPlayer::onScreen(const glm::vec3& screen, float margin) const {
    engine::Platform* platform = engine::Platform::Current();
    // A point behind the camera can still project to coordinates inside the screen, so depth is
    // tested as well.
    if (!platform || screen.z <= 0.f) return false;
    const glm::vec2 size = platform->ScreenSize();
    // On a 540 by 960 screen a margin of 60 accepts x from 60 to 480 and y from 60 to 900.
    return screen.x >= margin && screen.y >= margin && screen.x <= size.x - margin && screen.y <= size.y - margin;
}

std::vector<CarTruckLevelPlayer::Truck*> CarTruckLevelPlayer::waitingTrucks() const {
    std::vector<Truck*> trucks;
    std::vector<GameplayLogic::Matching::VehicleReceiverLogic::IVehicular*> vehicles;
    // A queue offers just its current car, a simple handler its whole list; the loop below skips
    // null entries.
    if (auto* queue = dynamic_cast<QueueVehicleHandler*>(m_handler.Get())) vehicles.push_back(queue->CurrentCar());
    if (auto* simple = dynamic_cast<SimpleVehicleHandler*>(m_handler.Get())) vehicles = simple->Cars();
    for (auto* vehicle : vehicles) {
        auto* truck = vehicle ? dynamic_cast<Truck*>(vehicle->Receiver()) : nullptr;
        if (!truck || !truck->GetNode()->ActiveInHierarchy()) continue;
        // Driving in or out: not yet, or no longer, a place to aim at.
        if (auto* motor = truck->GetEngine(); motor && (motor->IsMoving() || (motor->SmokeVFX() && motor->SmokeVFX()->IsPlaying())))
            continue;
        // Stays false for a truck whose spots are all taken, which leaves it out of the result.
        bool room = false;
        for (const auto& spot : truck->Spots())
            if (spot && !spot->IsTaken()) room = true;
        if (room) trucks.push_back(truck);
    }
    return trucks;
}

std::vector<CarTruckLevelPlayer::MovingCar*> CarTruckLevelPlayer::freeCars(const engine::Camera& camera) const {
    std::vector<MovingCar*> cars;
    const int interactable = 8;
    // Searches the whole scene, not just the handler's own node, so cars parented elsewhere are
    // found too.
    for (const auto& root : m_handler->GetNode()->GetScene()->Roots())
        for (MovingCar* car : root->GetComponentsInChildren<MovingCar>(false)) {
            if (car->GetNode()->Layer() != interactable || car->IsHidden()) continue;
            // Well inside the screen, so a driving car is still there when the finger lands.
            if (onScreen(camera.WorldToScreenPoint(car->GetNode()->Position()), 60.f)) cars.push_back(car);
        }
    return cars;
}

void CarTruckLevelPlayer::Play(Level& level, AutoplayFinger& finger) {
    engine::Camera* camera = engine::Camera::Main();
    if (!m_handler || !camera) return;
    // Counts calls, not frames: Autoplay makes none while the finger is busy, so the countdown
    // runs after the drag has played out.
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return;
    }
    std::vector<Truck*> trucks = waitingTrucks();
    if (trucks.empty()) return;
    std::vector<MovingCar*> cars = freeCars(*camera);
    if (cars.empty()) return;
    for (Truck* truck : trucks) {
        const auto* kind = truck->MatchingConfig();
        if (!kind) {
            // The colour with the most free cars, so the truck can be filled.
            std::map<const void*, int> counts;
            // Ties go to the config that reaches the count first: for cars A, B, B, A, A leads at
            // 1, B takes over at 2, and the second A only equals that.
            int best = 0;
            for (MovingCar* car : cars)
                if (++counts[car->Config()] > best) {
                    best = counts[car->Config()];
                    kind = car->Config();
                }
        }
        for (MovingCar* car : cars) {
            if (car->Config() != kind) continue;
            // Both ends are fixed here, before the press goes out; the finger does not follow a
            // car that moves meanwhile.
            const glm::vec3 from = camera->WorldToScreenPoint(car->GetNode()->Position() + glm::vec3(0.f, 0.6f, 0.f));
            const glm::vec3 to = camera->WorldToScreenPoint(truck->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f));
            // The target is the same for each car, so an off-screen truck fails them all and the
            // next truck gets its turn.
            if (!onScreen(to, 1.f)) continue;
            finger.Drag(glm::vec2(from), glm::vec2(to));
            // Set only when a drag was queued; if no pair was found, the next call searches again
            // at once.
            m_waitFrames = AutoplayFinger::k_DragMoveFrames + k_AfterDropFrames;
            return;
        }
    }
}

}  // namespace app

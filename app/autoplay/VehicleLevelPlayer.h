#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "app/autoplay/AutoplayFinger.h"
#include "app/autoplay/LevelPlayer.h"
#include "app/autoplay/ReceiverPlan.h"
#include "engine/core/Node.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/core/GameConfig.h"
#include "game/input/IDraggableReceiver.h"
#include "game/levels/vehicles/Engine.h"
#include "game/levels/vehicles/QueueVehicleHandler.h"
#include "game/levels/vehicles/SimpleVehicleHandler.h"
#include "game/matching/Spot.h"

namespace app {

// Plays a level of vehicles that take walking or parked entities (trucks taking cars, cars taking
// characters) the way a person does: waits for a vehicle standing still with room, picks a free
// entity of the vehicle's colour (for a vehicle without one, a colour planned over the whole
// level so every vehicle can still be filled), presses on it and drops it onto the vehicle.
template <class ReceiverT, class EntityT>
class VehicleLevelPlayer : public LevelPlayer {
public:
    using Handler = GameplayLogic::Matching::VehicleReceiverLogic::VehicleHandlerBase;

    // How a kind's entities are handled by a finger.
    struct Feel {
        // Pixels an entity must be inside the screen's edge, so a moving one is still there when the finger lands.
        float edgeMargin = 40.f;
        // World units above an entity's origin where the finger presses on it.
        float pressHeight = 0.8f;
        // Frames to watch after a drop before the next gesture.
        int afterDropFrames = 12;
    };

    VehicleLevelPlayer(Handler& handler, Feel feel) : m_handler(&handler), m_feel(feel) {}

    void Play(Level&, AutoplayFinger& finger) override {
        engine::Camera* camera = engine::Camera::Main();
        if (!m_handler || !camera) return;
        if (m_waitFrames > 0) {
            --m_waitFrames;
            return;
        }
        std::vector<ReceiverT*> vehicles = vehiclesInPlay();
        std::vector<EntityT*> entities = freeEntities(*camera);
        if (vehicles.empty() || entities.empty()) return;
        // An empty vehicle only takes a colour that can fill it after every vehicle that has a colour is full.
        ReceiverPlan colours = plan(vehicles);
        for (ReceiverT* vehicle : vehicles) {
            const void* kind = vehicle->MatchingConfig();
            if (!kind) {
                const int places = ReceiverPlan::FreePlaces(*vehicle, nullptr);
                kind = colours.KindFor(places);
                colours.Reserve(kind, places);
            }
            if (!kind || !waiting(*vehicle)) continue;
            for (EntityT* entity : entities)
                if (entity->Config() == kind && dragOnto(*camera, *entity, *vehicle, finger)) return;
        }
    }

    bool PlayWrong(Level&, AutoplayFinger& finger) override {
        engine::Camera* camera = engine::Camera::Main();
        if (!m_handler || !camera) return false;
        std::vector<EntityT*> entities = freeEntities(*camera);
        for (ReceiverT* vehicle : vehiclesInPlay()) {
            if (!vehicle->MatchingConfig() || !waiting(*vehicle)) continue;
            for (EntityT* entity : entities)
                if (entity->Config() != vehicle->MatchingConfig() && dragOnto(*camera, *entity, *vehicle, finger)) return true;
        }
        return false;
    }

protected:
    // Vehicles in play, parked or driving.
    std::vector<ReceiverT*> vehiclesInPlay() const {
        std::vector<ReceiverT*> found;
        std::vector<GameplayLogic::Matching::VehicleReceiverLogic::IVehicular*> vehicles;
        using GameplayLogic::Matching::VehicleReceiverLogic::QueueVehicleHandler;
        using GameplayLogic::Matching::VehicleReceiverLogic::SimpleVehicleHandler;
        if (auto* queue = dynamic_cast<QueueVehicleHandler*>(m_handler.Get())) vehicles.push_back(queue->CurrentCar());
        if (auto* simple = dynamic_cast<SimpleVehicleHandler*>(m_handler.Get())) vehicles = simple->Cars();
        for (auto* vehicle : vehicles) {
            auto* receiver = vehicle ? dynamic_cast<ReceiverT*>(vehicle->Receiver()) : nullptr;
            if (receiver && receiver->GetNode()->ActiveInHierarchy()) found.push_back(receiver);
        }
        return found;
    }

    // Parked with room: driving in or out, it is not yet, or no longer, a place to aim at.
    static bool waiting(const ReceiverT& vehicle) {
        if (auto* motor = vehicle.GetEngine(); motor && (motor->IsMoving() || (motor->SmokeVFX() && motor->SmokeVFX()->IsPlaying())))
            return false;
        for (const auto& spot : vehicle.Spots())
            if (spot && !spot->IsTaken()) return true;
        return false;
    }

    // Every entity in play not seated in its colour's vehicle, against the places still to fill.
    ReceiverPlan plan(const std::vector<ReceiverT*>& vehicles) const {
        std::vector<const ReceiverPlan::Entity*> entities;
        for (const auto& root : m_handler->GetNode()->GetScene()->Roots())
            for (EntityT* entity : root->template GetComponentsInChildren<EntityT>(false))
                if (!entity->IsHidden()) entities.push_back(entity);
        std::vector<ReceiverPlan::ReceiverKind> receivers;
        for (ReceiverT* vehicle : vehicles) receivers.push_back({vehicle, vehicle->MatchingConfig()});
        return ReceiverPlan::Of(entities, receivers);
    }

    // Entities lying free on the interactable layer, far enough inside the screen to be pressed.
    std::vector<EntityT*> freeEntities(const engine::Camera& camera) const {
        std::vector<EntityT*> found;
        GameConfig* config = GameConfig::Instance();
        const int interactable = config ? config->GamePlay().InputData.Interactable.LayerInt : 8;
        for (const auto& root : m_handler->GetNode()->GetScene()->Roots())
            for (EntityT* entity : root->template GetComponentsInChildren<EntityT>(false)) {
                if (entity->GetNode()->Layer() != interactable || entity->IsHidden()) continue;
                if (onScreen(camera.WorldToScreenPoint(entity->GetNode()->Position()), m_feel.edgeMargin)) found.push_back(entity);
            }
        return found;
    }

    // Drags `entity` onto `vehicle` when a press there picks up this very entity and a release
    // there hands it to this very vehicle (a neighbour in the way would take another colour).
    bool dragOnto(const engine::Camera& camera, EntityT& entity, ReceiverT& vehicle, AutoplayFinger& finger) {
        glm::vec2 from, to;
        if (!pressPoint(camera, entity, from) || !dropPoint(camera, vehicle, to)) return false;
        finger.Drag(from, to);
        m_waitFrames = AutoplayFinger::k_DragMoveFrames + m_feel.afterDropFrames;
        return true;
    }

    bool pressPoint(const engine::Camera& camera, EntityT& entity, glm::vec2& point) const {
        GameConfig* config = GameConfig::Instance();
        if (!config) return false;
        const auto& input = config->GamePlay().InputData;
        for (float height : {1.f, 0.5f, 1.5f, 0.25f})
            for (float dx : {0.f, 8.f, -8.f}) {
                const glm::vec3 screen = camera.WorldToScreenPoint(entity.GetNode()->Position() + glm::vec3(0.f, m_feel.pressHeight * height, 0.f));
                const glm::vec2 candidate = glm::vec2(screen) + glm::vec2(dx, 0.f);
                engine::RaycastHit hit;
                if (!onScreen(glm::vec3(candidate, screen.z), 1.f)) continue;
                if (!engine::Physics::Raycast(camera.ScreenPointToRay(candidate), hit, input.CheckingDistance, input.Interactable.LayerMask)) continue;
                engine::Node* node = hit.GetNode();
                if (node && node->template GetComponent<EntityT>() == &entity) {
                    point = candidate;
                    return true;
                }
            }
        return false;
    }

    bool dropPoint(const engine::Camera& camera, ReceiverT& vehicle, glm::vec2& point) const {
        for (float height : {1.f, 0.5f, 1.5f}) {
            const glm::vec3 screen = camera.WorldToScreenPoint(vehicle.GetNode()->Position() + glm::vec3(0.f, height, 0.f));
            if (!onScreen(screen, 1.f)) continue;
            // The release hands the entity to the first receiver among all hits.
            for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(camera.ScreenPointToRay(glm::vec2(screen)))) {
                engine::Node* node = hit.GetNode();
                auto* receiver = node ? node->template GetComponent<SDK::InputLogic::DragAndInteract::IDraggableReceiver>() : nullptr;
                if (!receiver) continue;
                if (dynamic_cast<ReceiverT*>(receiver) != &vehicle) break;
                point = glm::vec2(screen);
                return true;
            }
        }
        return false;
    }

    static bool onScreen(const glm::vec3& screen, float margin) {
        engine::Platform* platform = engine::Platform::Current();
        if (!platform || screen.z <= 0.f) return false;
        const glm::vec2 size = platform->ScreenSize();
        return screen.x >= margin && screen.y >= margin && screen.x <= size.x - margin && screen.y <= size.y - margin;
    }

    engine::Handle<Handler> m_handler;
    Feel m_feel;
    int m_waitFrames = 0;
};

}  // namespace app

/*
 * Makes the autoplay gestures for levels where characters are dragged into cars. CarHandler tells
 * whether a level is of this kind and finds the handler that a player is then built around. Each
 * call of Play either counts down the wait left by the last drag, or gathers the cars with room
 * and the characters in reach afresh and asks the finger for at most one drag. No car or character
 * is remembered between calls; only the handler and the wait count carry over.
 */
#include "app/CharacterCarLevelPlayer.h"

#include <map>

#include "app/AutoplayFinger.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/core/GameConfig.h"
#include "game/core/Level.h"
#include "game/levels/character_car/CharacterBase.h"
#include "game/levels/character_car/CharacterCar.h"
#include "game/levels/vehicles/Engine.h"
#include "game/levels/vehicles/QueueVehicleHandler.h"
#include "game/levels/vehicles/SimpleVehicleHandler.h"
#include "game/matching/Spot.h"

namespace app {

using GameplayLogic::Matching::CharacterCarMatching::CharacterBase;
using GameplayLogic::Matching::CharacterCarMatching::CharacterCar;
using GameplayLogic::Matching::VehicleReceiverLogic::QueueVehicleHandler;
using GameplayLogic::Matching::VehicleReceiverLogic::SimpleVehicleHandler;
using GameplayLogic::Matching::VehicleReceiverLogic::VehicleHandlerBase;

CharacterCarLevelPlayer::CharacterCarLevelPlayer(VehicleHandlerBase& handler) : m_handler(&handler) {}

VehicleHandlerBase* CharacterCarLevelPlayer::CarHandler(Level& level) {
    // Character cars are known by the receivers they place, whatever their seat count.
    for (VehicleHandlerBase* handler : level.GetNode()->GetComponentsInChildren<VehicleHandlerBase>(false)) {
        // A queue offers just its current car, which may be null, so the loop below tests each
        // entry before asking for its receiver.
        std::vector<GameplayLogic::Matching::VehicleReceiverLogic::IVehicular*> vehicles;
        if (auto* queue = dynamic_cast<QueueVehicleHandler*>(handler)) vehicles.push_back(queue->CurrentCar());
        if (auto* simple = dynamic_cast<SimpleVehicleHandler*>(handler)) vehicles = simple->Cars();
        for (auto* vehicle : vehicles)
            if (vehicle && dynamic_cast<CharacterCar*>(vehicle->Receiver())) return handler;
    }
    return nullptr;
}

bool CharacterCarLevelPlayer::onScreen(const glm::vec3& screen, float margin) const {
    engine::Platform* platform = engine::Platform::Current();
    // A point at or behind the camera can still have x and y inside the screen, so depth is tested
    // first.
    if (!platform || screen.z <= 0.f) return false;
    const glm::vec2 size = platform->ScreenSize();
    // The margin shrinks the screen on all four sides: with 40 on a screen 540 wide, x passes from
    // 40 to 500.
    return screen.x >= margin && screen.y >= margin && screen.x <= size.x - margin && screen.y <= size.y - margin;
}

std::vector<CharacterCar*> CharacterCarLevelPlayer::waitingCars() const {
    std::vector<CharacterCar*> cars;
    std::vector<GameplayLogic::Matching::VehicleReceiverLogic::IVehicular*> vehicles;
    if (auto* queue = dynamic_cast<QueueVehicleHandler*>(m_handler.Get())) vehicles.push_back(queue->CurrentCar());
    if (auto* simple = dynamic_cast<SimpleVehicleHandler*>(m_handler.Get())) vehicles = simple->Cars();
    for (auto* vehicle : vehicles) {
        auto* car = vehicle ? dynamic_cast<CharacterCar*>(vehicle->Receiver()) : nullptr;
        if (!car || !car->GetNode()->ActiveInHierarchy()) continue;
        // A car whose engine smoke still plays counts as not yet parked. A car without an engine
        // skips this test and counts as standing still.
        if (auto* motor = car->GetEngine(); motor && (motor->IsMoving() || (motor->SmokeVFX() && motor->SmokeVFX()->IsPlaying())))
            continue;
        // One untaken spot is enough; null spots are passed over, and a car with no spots is left
        // out.
        bool room = false;
        for (const auto& spot : car->Spots())
            if (spot && !spot->IsTaken()) room = true;
        if (room) cars.push_back(car);
    }
    return cars;
}

std::vector<CharacterBase*> CharacterCarLevelPlayer::freeCharacters(const engine::Camera& camera) const {
    std::vector<CharacterBase*> characters;
    GameConfig* config = GameConfig::Instance();
    // Layer 8 stands in when there is no game config to read the interactable layer from.
    const int interactable = config ? config->GamePlay().InputData.Interactable.LayerInt : 8;
    for (const auto& root : m_handler->GetNode()->GetScene()->Roots())
        for (CharacterBase* character : root->GetComponentsInChildren<CharacterBase>(false)) {
            // Landed and walking or standing: a gliding or seated one is not on the interactable layer.
            if (character->GetNode()->Layer() != interactable || character->IsHidden()) continue;
            if (onScreen(camera.WorldToScreenPoint(character->GetNode()->Position()), 40.f)) characters.push_back(character);
        }
    return characters;
}

void CharacterCarLevelPlayer::Play(Level& level, AutoplayFinger& finger) {
    engine::Camera* camera = engine::Camera::Main();
    // freeCharacters dereferences m_handler and takes the camera by reference without tests of its
    // own, so both are checked here.
    if (!m_handler || !camera) return;
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return;
    }
    std::vector<CharacterCar*> cars = waitingCars();
    if (cars.empty()) return;
    std::vector<CharacterBase*> characters = freeCharacters(*camera);
    if (characters.empty()) return;
    for (CharacterCar* car : cars) {
        const auto* kind = car->MatchingConfig();
        if (!kind) {
            // The colour with the most characters about, so the car can be filled.
            std::map<const void*, int> counts;
            // The lead changes only on a strictly higher count, so a tie keeps the kind that got
            // there first. With kinds A, B, B the lead goes to A at 1, then to B at 2.
            int best = 0;
            for (CharacterBase* character : characters)
                if (++counts[character->Config()] > best) {
                    best = counts[character->Config()];
                    kind = character->Config();
                }
        }
        for (CharacterBase* character : characters) {
            if (character->Config() != kind) continue;
            // Both ends are aimed above the node positions, 0.8 units up on the character and 1
            // unit up on the car.
            const glm::vec3 from = camera->WorldToScreenPoint(character->GetNode()->Position() + glm::vec3(0.f, 0.8f, 0.f));
            const glm::vec3 to = camera->WorldToScreenPoint(car->GetNode()->Position() + glm::vec3(0.f, 1.f, 0.f));
            // The drop point does not depend on the character, so a car out of view fails for each
            // of them and the outer loop moves on to the next car.
            if (!onScreen(to, 1.f)) continue;
            finger.Drag(glm::vec2(from), glm::vec2(to));
            // The wait covers the frames of the drag itself plus the pause after the drop. It is
            // set only when a drag was asked for, so a call that found no pair searches again next
            // time.
            m_waitFrames = AutoplayFinger::k_DragMoveFrames + k_AfterDropFrames;
            return;
        }
    }
}

}  // namespace app

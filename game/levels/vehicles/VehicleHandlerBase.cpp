/*
 * Takes vehicles of the configured type from the receiver pool, poses them, and turns their full
 * events into progress and finally the win. Derived handlers choose when to place and show
 * vehicles and how many are needed; they route each full event to onCarFull.
 */
#include "game/levels/vehicles/VehicleHandlerBase.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Node.h"
#include "game/core/GameManager.h"
#include "game/levels/vehicles/Engine.h"
#include "game/matching/MatchingReceiverBase.h"
#include "game/matching/ReceiverPool.h"

namespace GameplayLogic::Matching::VehicleReceiverLogic {

engine::ui::Sprite* VehicleHandlerBase::m_Icon() const {
    return m_CarType == VehicleType::Truck ? m_LevelVisualData().Truck : m_LevelVisualData().Car;
}

void VehicleHandlerBase::OnEnable() {
    MatchingReceiverHandlerBase::OnEnable();
    // The count starts again at each enable, so a handler that is reused doesn't win early.
    m_CompletedCarsAmount = 0;
    SDK::GameManager::onLevelStarted.Add(this, &VehicleHandlerBase::onLevelStarted);
}

void VehicleHandlerBase::OnDisable() {
    MatchingReceiverHandlerBase::OnDisable();
    SDK::GameManager::onLevelStarted.Remove(this, &VehicleHandlerBase::onLevelStarted);
}

void VehicleHandlerBase::onCarFull() {
    updateAmount();
    ++m_CompletedCarsAmount;
    // With WinAmount() 2, the first full vehicle makes the count 1 and the second makes it 2,
    // which declares the win after m_WinDelay.
    if (m_CompletedCarsAmount >= WinAmount()) onWinCondition(m_WinDelay);
}

void VehicleHandlerBase::addCar(const VehicleSavingPoint& point, IVehicular* vehicle) {
    engine::Node* node = vehicle ? vehicle->Transform() : nullptr;
    if (!node) return;
    node->SetPosition(point.Position);
    node->SetEulerAngles(point.Rotation);
    if (Engine* motor = vehicle->GetEngine()) motor->SetMovingPoint(point.TargetMovingPosition);
}

IVehicular* VehicleHandlerBase::addCar(const VehicleSavingPoint& point) {
    ReceiverPool* pool = ReceiverPool::Instance();
    ReceiverHolder* holder = pool ? pool->GetPoolable() : nullptr;
    if (!holder) return nullptr;
    IVehicular* vehicle = nullptr;
    // The type's number is matched against the vehicle's Id(), so Truck asks for 2.
    if (!holder->TryToGetEntity<IVehicular>(vehicle, static_cast<int>(m_CarType))) return nullptr;
    // Virtual call: a derived override also gets to register the vehicle here.
    addCar(point, vehicle);
    return vehicle;
}

void VehicleHandlerBase::returnUnshown(IVehicular* vehicle) {
    MatchingReceiverBase* receiver = vehicle ? vehicle->Receiver() : nullptr;
    // Hide() would skip a reused vehicle whose m_IsHidden is still true from its last use, so the
    // hiding step is called directly.
    if (receiver && !receiver->GetNode()->ActiveInHierarchy())
        receiver->disableAndIvokeOnHidden();
}

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic

/*
 * Serves a single stop with one vehicle after another. The first is placed at the stop on enable
 * and shown when the level starts; when a vehicle is full it is let go, and the next is placed at
 * the spawn point, shown after a delay and driven in. m_CurrentCar, its onFull token and
 * m_CurrentShown describe the same vehicle and have to change together.
 */
#include "game/levels/vehicles/QueueVehicleHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/Tween.h"
#include "game/core/FindingChildExtension.h"
#include "game/levels/vehicles/Engine.h"
#include "game/matching/MatchingReceiverBase.h"

namespace GameplayLogic::Matching::VehicleReceiverLogic {

void QueueVehicleHandler::setRefs() {
    VehicleHandlerBase::setRefs();
    m_SpawnPoint = SDK::Extensions::FindingChildExtension::FindDeepChild(GetNode(), "SpawnPoint");
}

void QueueVehicleHandler::Awake() {
    // A new vehicle starts at the spawn point and drives to the stop.
    if (engine::Node* spawn = m_SpawnPoint.Get()) m_SpawnPointData = VehicleSavingPoint(*spawn, m_TargetPointData.Position);
    else m_SpawnPointData = m_TargetPointData;
}

void QueueVehicleHandler::OnEnable() {
    VehicleHandlerBase::OnEnable();
    // The first vehicle stands at the stop, aimed at the exit.
    VehicleHandlerBase::addCar(m_TargetPointData);
}

// The delayed call is stopped first so that moveNewCar cannot show a vehicle being given back. An
// unshown vehicle is returned before releaseCurrentCar, which clears the handle it is found
// through.
void QueueVehicleHandler::OnDisable() {
    VehicleHandlerBase::OnDisable();
    m_NewCarTween.Kill(false);
    m_NewCarTween.Reset();
    if (!m_CurrentShown)
        if (auto* vehicle = dynamic_cast<IVehicular*>(m_CurrentCar.Get())) returnUnshown(vehicle);
    releaseCurrentCar();
}

// The first vehicle found below this node defines the stop, and further ones are ignored. The
// spawn node is then put on the same spot with the same rotation.
void QueueVehicleHandler::setupTargetPoint() {
    m_SpawnPoint = SDK::Extensions::FindingChildExtension::FindDeepChild(GetNode(), "SpawnPoint");
    for (MatchingReceiverBase* receiver : GetNode()->GetComponentsInChildren<MatchingReceiverBase>(true)) {
        auto* vehicle = dynamic_cast<IVehicular*>(receiver);
        if (!vehicle) continue;
        m_TargetPointData = VehicleSavingPoint(*vehicle);
        break;
    }
    if (engine::Node* spawn = m_SpawnPoint.Get()) {
        spawn->SetPosition(m_TargetPointData.Position);
        spawn->SetEulerAngles(m_TargetPointData.Rotation);
    }
}

// A visible, unfilled vehicle counts as waiting and no longer as to come: with 5 needed and 2
// completed that gives 1 waiting and 2 to come. While the next vehicle is still hidden, all 3 are
// to come, but its capacity is already used for them.
Winnability QueueVehicleHandler::Outlook() const {
    Winnability outlook;
    int toCome = m_NeededAmount - m_CompletedCarsAmount;
    int capacity = 0;
    if (MatchingReceiverBase* receiver = m_CurrentCar.Get()) {
        const Winnability::Receiver state = receiverState(*receiver);
        capacity = state.capacity;
        if (!receiver->IsHidden() && state.filled < state.capacity) {
            outlook.Waiting.push_back(state);
            --toCome;
        }
    }
    outlook.ToCome = std::max(0, toCome);
    outlook.ToComeCapacity = capacity;
    addFreeEntities(outlook);
    return outlook;
}

IVehicular* QueueVehicleHandler::CurrentCar() const { return dynamic_cast<IVehicular*>(m_CurrentCar.Get()); }

// The old subscription has to go first, since its token is overwritten below. The vehicle counts
// as unshown until onLevelStarted or moveNewCar shows it, which is what OnDisable checks.
void QueueVehicleHandler::addCar(const VehicleSavingPoint& point, IVehicular* vehicle) {
    releaseCurrentCar();
    m_CurrentCar.Reset(vehicle->Receiver());
    m_CurrentShown = false;
    VehicleHandlerBase::addCar(point, vehicle);
    engine::Handle<QueueVehicleHandler> self(this);
    m_CurrentToken = vehicle->AddOnFull([self] {
        if (QueueVehicleHandler* handler = self.Get()) handler->onCarFull();
    });
}

// Shown without an ignition, because the first vehicle already stands at the stop.
void QueueVehicleHandler::onLevelStarted() {
    if (IVehicular* vehicle = CurrentCar()) {
        m_CurrentShown = true;
        vehicle->Show();
    }
}

void QueueVehicleHandler::onCarFull() {
    IVehicular* full = CurrentCar();
    if (full) {
        // A vehicle filled while it still drives in keeps going to the stop first.
        if (Engine* motor = full->GetEngine()) motor->SetNextMovingPoint(m_TargetPointData.TargetMovingPosition);
    }
    // Unsubscribed before the next vehicle takes over m_CurrentCar; from here on the full one is
    // no longer tracked by this handler.
    releaseCurrentCar();
    VehicleHandlerBase::onCarFull();
    // Read after the base call. With 3 needed, a count of 3 ends the queue and no further vehicle
    // is fetched.
    if (m_CompletedCarsAmount >= m_NeededAmount) return;
    if (!VehicleHandlerBase::addCar(m_SpawnPointData)) {
        engine::Log::Warning("[{0}] No next vehicle for the stop", GetNode()->Name());
        return;
    }
    engine::Handle<QueueVehicleHandler> self(this);
    m_NewCarTween = engine::DelayedCall(k_NewCarDelay, [self] {
                        if (QueueVehicleHandler* handler = self.Get()) handler->moveNewCar();
                    }).SetIgnoreTimeScale(true);
}

// The drive to the stop has no end action. If the vehicle fills on the way, onCarFull leaves the
// exit point with its engine, which takes it up on arrival.
void QueueVehicleHandler::moveNewCar() {
    IVehicular* vehicle = CurrentCar();
    if (!vehicle) return;
    m_CurrentShown = true;
    vehicle->Show();
    if (Engine* motor = vehicle->GetEngine()) motor->Ignite(nullptr);
}

// Does nothing harmful without a current vehicle: the cast of a null pointer gives null and the
// unsubscribing is skipped. addCar relies on this after onCarFull has already released the full
// one.
void QueueVehicleHandler::releaseCurrentCar() {
    if (auto* vehicle = dynamic_cast<IVehicular*>(m_CurrentCar.Get())) vehicle->RemoveOnFull(m_CurrentToken);
    m_CurrentToken = 0;
    m_CurrentCar.Reset();
}

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic

TT_REGISTER_COMPONENT(GameplayLogic::Matching::VehicleReceiverLogic::QueueVehicleHandler)

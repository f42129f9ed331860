/*
 * Fills the level with one pooled vehicle per recorded pose and counts them down to the win.
 * Enabling places them hidden through the base's one-argument addCar, which calls back into the
 * override here to record each vehicle and listen for it becoming full. The level start shows
 * them, and disabling drops the subscriptions and hands back the ones that were never shown.
 */
#include "game/levels/vehicles/SimpleVehicleHandler.h"

#include "engine/core/Node.h"
#include "game/matching/MatchingReceiverBase.h"

namespace GameplayLogic::Matching::VehicleReceiverLogic {

void SimpleVehicleHandler::OnEnable() {
    // Placed first, so that the counter shows the number of vehicles actually placed.
    spawn();
    VehicleHandlerBase::OnEnable();
}

void SimpleVehicleHandler::OnDisable() {
    VehicleHandlerBase::OnDisable();
    unsubscribeAll();
}

void SimpleVehicleHandler::setupCarPoints() {
    m_Points.clear();
    for (MatchingReceiverBase* receiver : GetNode()->GetComponentsInChildren<MatchingReceiverBase>(true))
        if (auto* vehicle = dynamic_cast<IVehicular*>(receiver)) m_Points.emplace_back(*vehicle);
}

std::vector<IVehicular*> SimpleVehicleHandler::Cars() const {
    std::vector<IVehicular*> cars;
    // A handle whose vehicle is gone gives null, which the cast passes on, so it is left out.
    for (const PlacedCar& car : m_Cars)
        if (auto* vehicle = dynamic_cast<IVehicular*>(car.receiver.Get())) cars.push_back(vehicle);
    return cars;
}

Winnability SimpleVehicleHandler::Outlook() const {
    Winnability outlook;
    for (const PlacedCar& car : m_Cars) {
        MatchingReceiverBase* receiver = car.receiver.Get();
        if (!receiver || receiver->IsHidden()) continue;
        const Winnability::Receiver state = receiverState(*receiver);
        // A vehicle with 5 of 6 places filled still waits; one with 6 of 6 is only about to leave.
        if (state.filled < state.capacity) outlook.Waiting.push_back(state);
    }
    addFreeEntities(outlook);
    return outlook;
}

void SimpleVehicleHandler::spawn() {
    // Runs before m_Started is cleared, because it reads the flag to tell whether the previous
    // vehicles were shown.
    unsubscribeAll();
    m_Started = false;
    // Qualified because the two-argument override hides this overload. A pose that gets no vehicle
    // adds nothing to m_Cars, so 3 poses with 2 vehicles found make WinAmount() 2.
    for (const VehicleSavingPoint& point : m_Points) VehicleHandlerBase::addCar(point);
}

void SimpleVehicleHandler::addCar(const VehicleSavingPoint& point, IVehicular* vehicle) {
    VehicleHandlerBase::addCar(point, vehicle);
    // The callback holds a handle instead of this, so it does nothing once the handler is gone.
    engine::Handle<SimpleVehicleHandler> self(this);
    PlacedCar car;
    car.receiver.Reset(vehicle->Receiver());
    car.token = vehicle->AddOnFull([self] {
        if (SimpleVehicleHandler* handler = self.Get()) handler->onCarFull();
    });
    m_Cars.push_back(car);
}

void SimpleVehicleHandler::onLevelStarted() {
    m_Started = true;
    for (IVehicular* vehicle : Cars()) vehicle->Show();
}

void SimpleVehicleHandler::unsubscribeAll() {
    for (PlacedCar& car : m_Cars) {
        auto* vehicle = dynamic_cast<IVehicular*>(car.receiver.Get());
        if (!vehicle) continue;
        vehicle->RemoveOnFull(car.token);
        if (!m_Started) returnUnshown(vehicle);
    }
    m_Cars.clear();
}

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic

TT_REGISTER_COMPONENT(GameplayLogic::Matching::VehicleReceiverLogic::SimpleVehicleHandler)

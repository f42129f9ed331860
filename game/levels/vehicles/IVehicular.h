#pragma once
#include <functional>

#include "engine/core/Event.h"

namespace engine {
class Node;
}

namespace GameplayLogic::Matching {
class MatchingReceiverBase;
}

namespace GameplayLogic::Matching::VehicleReceiverLogic {

class Engine;

// What vehicle handlers see of any vehicle, whatever it carries.
class IVehicular {
public:
    virtual ~IVehicular() = default;
    // The vehicle's root node.
    virtual engine::Node* Transform() const = 0;
    virtual VehicleReceiverLogic::Engine* GetEngine() const = 0;
    // The receiver's onFull; the token unsubscribes.
    virtual engine::EventToken AddOnFull(std::function<void()> handler) = 0;
    virtual void RemoveOnFull(engine::EventToken token) = 0;
    // Activates the holder and the vehicle.
    virtual void Show() = 0;
    // The receiver behind the interface (for handles and tests).
    virtual MatchingReceiverBase* Receiver() = 0;
};

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic

#pragma once
#include <glm/vec3.hpp>

#include "engine/content/Archive.h"

namespace engine {
class Node;
}

namespace GameplayLogic::Matching::VehicleReceiverLogic {

class IVehicular;

// A recorded vehicle pose and the point its engine drives to from there.
struct VehicleSavingPoint {
    glm::vec3 Position{0.f};
    // World Euler angles in degrees, each in [0, 360).
    glm::vec3 Rotation{0.f};
    glm::vec3 TargetMovingPosition{0.f};

    VehicleSavingPoint() = default;
    // The vehicle's pose and its engine's moving point.
    explicit VehicleSavingPoint(IVehicular& vehicular);
    VehicleSavingPoint(const engine::Node& transform, const glm::vec3& targetPosition);

    void Serialize(engine::Archive& a) {
        a("Position", Position);
        a("Rotation", Rotation);
        a("TargetMovingPosition", TargetMovingPosition);
    }
};

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic

/*
 * Records a vehicle's or node's world pose together with a drive target, with angles normalised so
 * that equal headings are stored alike.
 */
#include "game/levels/vehicles/VehicleSavingPoint.h"

#include <cmath>

#include "engine/core/Node.h"
#include "game/levels/vehicles/Engine.h"
#include "game/levels/vehicles/IVehicular.h"

namespace GameplayLogic::Matching::VehicleReceiverLogic {

namespace {
// Each angle into [0, 360).
glm::vec3 wrapDegrees(glm::vec3 angles) {
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign: 450 becomes 90, while -90 stays -90 and becomes 270 on the next
        // line.
        angles[i] = std::fmod(angles[i], 360.f);
        if (angles[i] < 0.f) angles[i] += 360.f;
        // A tiny negative angle plus 360 can round to exactly 360 in float, which would fall
        // outside the range.
        if (angles[i] >= 360.f) angles[i] = 0.f;
    }
    return angles;
}
}  // namespace

VehicleSavingPoint::VehicleSavingPoint(IVehicular& vehicular) {
    engine::Node* node = vehicular.Transform();
    if (!node) return;
    Position = node->Position();
    Rotation = wrapDegrees(node->EulerAngles());
    Engine* motor = node->GetComponentInChildren<Engine>(true);
    // Without an engine the target is the vehicle's own position.
    TargetMovingPosition = motor ? motor->TargetPosition() : Position;
}

VehicleSavingPoint::VehicleSavingPoint(const engine::Node& transform, const glm::vec3& targetPosition)
    : Position(transform.Position()),
      Rotation(wrapDegrees(transform.EulerAngles())),
      TargetMovingPosition(targetPosition) {}

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic

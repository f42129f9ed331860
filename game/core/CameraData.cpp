/*
 * Captures a camera node's pose, wrapping its angles: -30 degrees, for example, is stored as 330.
 */
#include "game/core/CameraData.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Node.h"

void CameraData::set(const engine::Node& camera) {
    Position = camera.Position();
    const glm::vec3 euler = camera.EulerAngles();
    Rotation = {engine::math::Repeat360(euler.x), engine::math::Repeat360(euler.y), engine::math::Repeat360(euler.z)};
}

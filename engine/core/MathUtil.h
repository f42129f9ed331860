#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine::math {

// Euler angles in degrees, applied about Z first, then X, then Y (so q = qY * qX * qZ).
glm::quat EulerToQuat(const glm::vec3& degrees);
// Reads a rotation back as Euler angles in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& q);
// Rotation whose +Z points along `forward` and whose +Y is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
// Wraps an angle in degrees into [0, 360).
float Repeat360(float degrees);
// Signed shortest difference b - a in degrees, in (-180, 180].
float DeltaAngle(float a, float b);

}  // namespace engine::math

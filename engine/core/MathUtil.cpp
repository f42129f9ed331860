/*
 * Converts between Euler angles in degrees and quaternions, wraps angles and builds facing
 * rotations. QuatToEuler undoes the Y * X * Z product that EulerToQuat forms, so both must keep
 * the same order.
 */
#include "engine/core/MathUtil.h"

#include <cmath>

namespace engine::math {

glm::quat EulerToQuat(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.f);
    if (r < 0.f) r += 360.f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must become 0.
    if (r >= 360.f) r -= 360.f;
    return r;
}

// From 350 to 10 the result is 20; from 10 to 350 the wrapped 340 becomes -20.
float DeltaAngle(float a, float b) {
    float d = Repeat360(b - a);
    return d > 180.f ? d - 360.f : d;
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
    glm::quat q = glm::normalize(qIn);
    // Rotation matrix of Y * X * Z; m[col][row] in glm.
    glm::mat3 m = glm::mat3_cast(q);
    // For R = Ry * Rx * Rz: R[2][1] (row 1, col 2) = -sin(x).
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = glm::clamp(sx, -1.f, 1.f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole remaining turn into Y.
        z = 0.f;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Repeat360(glm::degrees(x)), Repeat360(glm::degrees(y)), Repeat360(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = up;
    // An up parallel to forward would make the cross product zero, so another axis replaces it.
    if (std::abs(glm::dot(f, glm::normalize(u))) > 0.9999f) u = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 r = glm::normalize(glm::cross(u, f));
    glm::vec3 u2 = glm::cross(f, r);
    glm::mat3 m(r, u2, f);
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine::math

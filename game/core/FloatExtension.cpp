#include "game/core/FloatExtension.h"

namespace SDK::Extensions {

float FloatExtension::normalise(float degrees) {
    while (degrees > 360.f) degrees -= 360.f;
    while (degrees < 0.f) degrees += 360.f;
    if (degrees > 180.f) degrees -= 360.f;
    return degrees;
}

float FloatExtension::ClampAngle(float angle, float min, float max) {
    angle = normalise(angle);
    min = normalise(min);
    max = normalise(max);
    // Written out rather than std::clamp, which forbids min > max: the lower bound wins first.
    if (angle < min) return min;
    if (angle > max) return max;
    return angle;
}

}  // namespace SDK::Extensions

#pragma once

namespace SDK::Extensions {

class FloatExtension {
public:
    // Normalises angle, min and max into (-180, 180], then clamps the angle to [min, max].
    static float ClampAngle(float angle, float min, float max);

private:
    static float normalise(float degrees);
};

}  // namespace SDK::Extensions

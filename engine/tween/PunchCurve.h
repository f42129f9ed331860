#pragma once

namespace engine {

// Offset factor of a punch over its progress t in [0, 1]: out to +1 first, then `vibrato`
// swings that shrink evenly to nothing; every swing back past the start reaches `elasticity`
// (0..1) times the size of the swing. Exactly 0 at t = 0 and at t = 1.
class PunchCurve {
public:
    static float Evaluate(float t, int vibrato, float elasticity);
};

}  // namespace engine

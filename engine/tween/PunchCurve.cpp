#include "engine/tween/PunchCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
// Swing i of n (1-based): forward swings go to +size, backward ones to -elasticity * size.
float swingKey(int i, int n, float elasticity) {
    if (i <= 0 || i > n) return 0.f;
    float size = static_cast<float>(n - i + 1) / static_cast<float>(n);
    return (i % 2 == 1) ? size : -elasticity * size;
}
}  // namespace

float PunchCurve::Evaluate(float t, int vibrato, float elasticity) {
    if (!(t > 0.f) || t >= 1.f) return 0.f;
    int n = std::max(1, vibrato);
    float e = std::clamp(elasticity, 0.f, 1.f);
    // n swings plus the return to rest, each an equal part of the duration.
    float s = t * static_cast<float>(n + 1);
    int segment = std::min(static_cast<int>(s), n);
    float local = s - static_cast<float>(segment);
    float a = swingKey(segment, n, e);
    float b = swingKey(segment + 1, n, e);
    // Slow at each turning point, like a spring.
    float smooth = 0.5f - 0.5f * std::cos(local * std::numbers::pi_v<float>);
    return a + (b - a) * smooth;
}

}  // namespace engine

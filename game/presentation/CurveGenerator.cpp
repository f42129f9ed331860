/*
 * Samples a quadratic Bezier arc into points that MoverBase follows as a path of straight pieces.
 */
#include "game/presentation/CurveGenerator.h"

namespace GameplayLogic::Navigation {

std::vector<glm::vec3> CurveGenerator::GenerateCurve(const glm::vec3& startPosition,
                                                     const glm::vec3& targetPosition) const {
    // The control point's weight peaks at one half, so the arc rises at most 7.5 units above the
    // straight line.
    const glm::vec3 control = (startPosition + targetPosition) * 0.5f + glm::vec3(0.f, k_Height, 0.f);
    std::vector<glm::vec3> points;
    points.reserve(k_PointCount);
    for (int i = 0; i < k_PointCount; ++i) {
        // Dividing by 9, not 10, makes the last sample t = 1, so the path ends on the target.
        const float t = static_cast<float>(i) / static_cast<float>(k_PointCount - 1);
        const float u = 1.f - t;
        points.push_back(u * u * startPosition + 2.f * t * u * control + t * t * targetPosition);
    }
    return points;
}

}  // namespace GameplayLogic::Navigation

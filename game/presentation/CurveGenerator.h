#pragma once
#include <glm/vec3.hpp>
#include <vector>

namespace GameplayLogic::Navigation {

// The high arc of a throw-back: a quadratic Bezier curve from start to target whose control
// point is the midpoint raised 15 units, sampled at 10 evenly spaced parameters.
class CurveGenerator {
public:
    static constexpr int k_PointCount = 10;
    static constexpr float k_Height = 15.f;

    std::vector<glm::vec3> GenerateCurve(const glm::vec3& startPosition, const glm::vec3& targetPosition) const;
};

}  // namespace GameplayLogic::Navigation

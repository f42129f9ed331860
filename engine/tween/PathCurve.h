#pragma once
#include <glm/glm.hpp>

#include <vector>

#include "engine/content/Enum.h"

namespace engine {

// Straight segments between the points, or a Catmull-Rom curve through them.
enum class PathType { Linear, CatmullRom };

// A path through points, walked at even speed: Evaluate(u) is the point at fraction u of the
// path's length. The ends are exactly the first and the last point.
class PathCurve {
public:
    PathCurve() = default;
    // `resolution` samples per segment measure a curved path's length (at least 1).
    PathCurve(std::vector<glm::vec3> points, PathType type, int resolution = 10);

    glm::vec3 Evaluate(float u) const;
    float Length() const { return m_samples.empty() ? 0.f : m_samples.back().distance; }
    const std::vector<glm::vec3>& Points() const { return m_points; }

private:
    struct Sample {
        float distance;  // along the path from the first point
        int segment;
        float t;  // curve parameter inside the segment
    };
    glm::vec3 segmentPoint(int segment, float t) const;

    std::vector<glm::vec3> m_points;
    std::vector<Sample> m_samples;
    PathType m_type = PathType::Linear;
};

}  // namespace engine

TT_ENUM(engine::PathType, {engine::PathType::Linear, "Linear"}, {engine::PathType::CatmullRom, "CatmullRom"})

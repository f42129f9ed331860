/*
 * Measures a path once and then looks positions up by distance. The constructor walks the segments
 * through segmentPoint and stores the running length in a table sorted by distance; Evaluate
 * searches that table and calls segmentPoint again for the final position.
 */
#include "engine/tween/PathCurve.h"

#include <algorithm>

namespace engine {

PathCurve::PathCurve(std::vector<glm::vec3> points, PathType type, int resolution)
    : m_points(std::move(points)), m_type(type) {
    if (m_points.empty()) return;
    // On a straight segment the parameter already grows evenly with distance, so one sample is
    // enough.
    int steps = m_type == PathType::Linear ? 1 : std::max(1, resolution);
    m_samples.push_back({0.f, 0, 0.f});
    float distance = 0.f;
    glm::vec3 previous = m_points.front();
    for (int seg = 0; seg + 1 < static_cast<int>(m_points.size()); ++seg) {
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            glm::vec3 p = segmentPoint(seg, t);
            // Chord lengths are summed, so a curve's length is approximate and improves with
            // resolution.
            distance += glm::length(p - previous);
            previous = p;
            m_samples.push_back({distance, seg, t});
        }
    }
}

glm::vec3 PathCurve::segmentPoint(int segment, float t) const {
    const int last = static_cast<int>(m_points.size()) - 1;
    const glm::vec3& p1 = m_points[segment];
    const glm::vec3& p2 = m_points[std::min(segment + 1, last)];
    if (m_type == PathType::Linear) return p1 + (p2 - p1) * t;
    // The end points stand in for the missing neighbours, so the curve starts and ends on them.
    const glm::vec3& p0 = m_points[std::max(segment - 1, 0)];
    const glm::vec3& p3 = m_points[std::min(segment + 2, last)];
    float t2 = t * t;
    float t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

glm::vec3 PathCurve::Evaluate(float u) const {
    if (m_points.empty()) return glm::vec3(0.f);
    // The negated test also sends NaN to the first point.
    if (m_points.size() == 1 || !(u > 0.f)) return m_points.front();
    if (u >= 1.f || Length() <= 0.f) return u >= 1.f ? m_points.back() : m_points.front();
    float d = u * Length();
    // Finds the first sample at or beyond d. With distances 0, 3 and 7 and d = 5, the neighbours
    // are 3 and 7 and f is 0.5.
    auto it = std::lower_bound(m_samples.begin(), m_samples.end(), d,
                               [](const Sample& s, float value) { return s.distance < value; });
    if (it == m_samples.begin()) return m_points.front();
    if (it == m_samples.end()) return m_points.back();
    const Sample& b = *it;
    const Sample& a = *(it - 1);
    float span = b.distance - a.distance;
    // Repeated points give samples at equal distance, which would otherwise divide by zero.
    float f = span > 0.f ? (d - a.distance) / span : 0.f;
    // Samples of one segment share it; the first sample of a segment starts at t = 0.
    float ta = a.segment == b.segment ? a.t : 0.f;
    return segmentPoint(b.segment, ta + (b.t - ta) * f);
}

}  // namespace engine

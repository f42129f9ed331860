/*
 * Draws a start point and unit direction for one particle in the shape's own axes, then turns both
 * by the same rotation so they stay matched. A negative radius counts as zero.
 */
#include "engine/particles/ParticleShape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"

namespace engine {

namespace {
glm::vec3 randomDirection() {
    // Very short vectors are redrawn because dividing by a near-zero length is unstable; eight
    // tries bound the loop before it falls back to up.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 v = Random::InsideUnitSphere();
        float len = glm::length(v);
        if (len > 1e-3f) return v / len;
    }
    return {0.f, 1.f, 0.f};
}
}  // namespace

void ParticleShape::Sample(glm::vec3& position, glm::vec3& direction) const {
    sampleUnrotated(position, direction);
    if (Rotation == glm::vec3(0.f)) return;
    const glm::quat turn = math::EulerToQuat(Rotation);
    position = turn * position;
    direction = turn * direction;
}

void ParticleShape::sampleUnrotated(glm::vec3& position, glm::vec3& direction) const {
    const float radius = std::max(0.f, Radius);
    switch (Type) {
    case ParticleShapeType::Point:
        position = glm::vec3(0.f);
        direction = randomDirection();
        return;
    case ParticleShapeType::Sphere: {
        direction = randomDirection();
        // The cube root keeps density even through the volume: a draw of 0.125 gives half the
        // radius, which encloses an eighth of the ball.
        float r = EmitFromEdge ? radius : radius * std::cbrt(Random::Value());
        position = direction * r;
        return;
    }
    case ParticleShapeType::Cone: {
        glm::vec2 u = Random::InsideUnitCircle();
        float len = glm::length(u);
        position = glm::vec3(u * radius, 0.f);
        // The spread grows from the axis at the centre to the full angle at the rim.
        float spread = glm::radians(std::clamp(Angle, 0.f, 90.f)) * len;
        glm::vec2 out = len > 1e-4f ? u / len : glm::vec2(0.f);
        // With Angle 30, a point halfway to the rim tilts 15 degrees; at the centre this gives +Z.
        direction = glm::normalize(glm::vec3(out * std::sin(spread), std::cos(spread)));
        return;
    }
    case ParticleShapeType::Circle: {
        float angle = Random::Range(0.f, 6.2831853f);
        glm::vec3 out(std::cos(angle), 0.f, std::sin(angle));
        // Area grows with the radius squared, so a draw of 0.25 maps to half the radius.
        float r = EmitFromEdge ? radius : radius * std::sqrt(Random::Value());
        position = out * r;
        direction = out;
        return;
    }
    }
    position = glm::vec3(0.f);
    direction = {0.f, 1.f, 0.f};
}

}  // namespace engine

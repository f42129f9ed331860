#pragma once
#include <glm/glm.hpp>

#include "engine/content/Archive.h"
#include "engine/content/Enum.h"

namespace engine {

enum class ParticleShapeType { Point, Sphere, Cone, Circle };

// Where new particles start and which way they fly, in the system node's local space:
// - Point: at the origin, in any direction.
// - Sphere: inside a ball of `Radius` (on its surface with `EmitFromEdge`), flying outwards.
// - Cone: from a disc of `Radius` in the XY plane, flying along +Z and spreading up to `Angle`
//   degrees towards the rim.
// - Circle: inside a disc of `Radius` in the XZ plane (on its rim with `EmitFromEdge`),
//   flying outwards along the ground.
// `Rotation` (Euler degrees, Z then X then Y) turns the whole shape inside the node's space, so a
// cone can fire along any axis of a node that is not itself rotated (a UI picture, say).
struct ParticleShape {
    ParticleShapeType Type = ParticleShapeType::Point;
    float Radius = 0.5f;
    float Angle = 25.f;
    bool EmitFromEdge = false;
    glm::vec3 Rotation{0.f};

    // One start point and a unit direction, drawn from engine::Random.
    void Sample(glm::vec3& position, glm::vec3& direction) const;

    void Serialize(Archive& a) {
        a("m_Type", Type);
        a("m_Radius", Radius);
        a("m_Angle", Angle);
        a("m_EmitFromEdge", EmitFromEdge);
        a("m_Rotation", Rotation);
    }

private:
    void sampleUnrotated(glm::vec3& position, glm::vec3& direction) const;
};

}  // namespace engine

TT_ENUM(engine::ParticleShapeType, {engine::ParticleShapeType::Point, "Point"},
        {engine::ParticleShapeType::Sphere, "Sphere"}, {engine::ParticleShapeType::Cone, "Cone"},
        {engine::ParticleShapeType::Circle, "Circle"})

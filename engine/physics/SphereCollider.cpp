/*
 * Stores a sphere's centre and radius, reports changes through shapeChanged and builds the Bullet
 * shape for a given scale.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/content/Archive.h"

namespace engine {

TT_REGISTER_COMPONENT(SphereCollider)

void SphereCollider::SetCenter(const glm::vec3& center) {
    m_Center = center;
    shapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    m_Radius = std::max(radius, 0.f);
    shapeChanged();
}

void SphereCollider::Serialize(Archive& a) {
    a("m_IsTrigger", m_IsTrigger);
    a("m_Center", m_Center);
    a("m_Radius", m_Radius);
    if (a.IsLoading()) {
        m_Radius = std::max(m_Radius, 0.f);
        shapeChanged();
    }
}

std::unique_ptr<btCollisionShape> SphereCollider::buildShape(const glm::vec3& scale) {
    glm::vec3 s = glm::abs(scale);
    // A mirrored axis counts by its size: radius 0.5 at scale (1, -3, 2) gives 1.5. The lower
    // bound keeps a zero radius or scale from producing an empty sphere.
    float radius = std::max(m_Radius * std::max({s.x, s.y, s.z}), 1e-4f);
    return std::make_unique<btSphereShape>(radius);
}

}  // namespace engine

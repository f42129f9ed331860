/*
 * Keeps a capsule's dimensions and axis valid and builds the Bullet capsule for them at the node's
 * scale. Setters and loading end in shapeChanged, which has the base rebuild the shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/content/Archive.h"
#include "engine/core/Log.h"

namespace engine {

TT_REGISTER_COMPONENT(CapsuleCollider)

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    m_Center = center;
    shapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    m_Radius = std::max(radius, 0.f);
    shapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_Height = std::max(height, 0.f);
    shapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider direction {0} is not 0, 1 or 2; using 1 (Y)", axis);
        axis = 1;
    }
    m_Direction = axis;
    shapeChanged();
}

void CapsuleCollider::Serialize(Archive& a) {
    a("m_IsTrigger", m_IsTrigger);
    a("m_Center", m_Center);
    a("m_Radius", m_Radius);
    a("m_Height", m_Height);
    a("m_Direction", m_Direction);
    if (a.IsLoading()) {
        // Checked before shapeChanged because buildShape uses the direction as a vector index.
        if (m_Direction < 0 || m_Direction > 2) {
            Log::Warning("CapsuleCollider direction {0} is not 0, 1 or 2; using 1 (Y)", m_Direction);
            m_Direction = 1;
        }
        shapeChanged();
    }
}

std::unique_ptr<btCollisionShape> CapsuleCollider::buildShape(const glm::vec3& scale) {
    glm::vec3 s = glm::abs(scale);
    float along = s[m_Direction];
    // The larger cross scale wins, since a capsule stays round. For axis Y, scale (1, 2, 3),
    // radius 0.5 and height 2, the radius becomes 1.5 and the distance 4 - 3 = 1. A height below
    // two radii gives a sphere.
    float across = std::max(s[(m_Direction + 1) % 3], s[(m_Direction + 2) % 3]);
    float radius = std::max(m_Radius * across, 1e-4f);
    // Height runs end to end; Bullet wants the distance between the two sphere centres.
    float between = std::max(m_Height * along - 2.f * radius, 0.f);
    switch (m_Direction) {
    case 0: return std::make_unique<btCapsuleShapeX>(radius, between);
    case 2: return std::make_unique<btCapsuleShapeZ>(radius, between);
    default: return std::make_unique<btCapsuleShape>(radius, between);
    }
}

}  // namespace engine

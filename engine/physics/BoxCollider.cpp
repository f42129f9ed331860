/*
 * Stores a box's centre and size and builds the matching Bullet shape, with changes and loading
 * both reported through shapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/content/Archive.h"

namespace engine {

TT_REGISTER_COMPONENT(BoxCollider)

void BoxCollider::SetCenter(const glm::vec3& center) {
    m_Center = center;
    shapeChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    m_Size = glm::abs(size);
    shapeChanged();
}

void BoxCollider::Serialize(Archive& a) {
    a("m_IsTrigger", m_IsTrigger);
    a("m_Center", m_Center);
    a("m_Size", m_Size);
    if (a.IsLoading()) {
        m_Size = glm::abs(m_Size);
        shapeChanged();
    }
}

std::unique_ptr<btCollisionShape> BoxCollider::buildShape(const glm::vec3& scale) {
    // Bullet takes half extents. The floor gives flat boxes some thickness: size (2, 0, 4) at
    // scale 1 becomes (1, 0.0001, 2), with a margin of 0.00005.
    glm::vec3 half = glm::max(glm::abs(m_Size * scale) * 0.5f, glm::vec3(1e-4f));
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // Bullet keeps the margin inside a box; a thin one keeps flat boxes exact.
    shape->setMargin(std::min({0.04f, half.x * 0.5f, half.y * 0.5f, half.z * 0.5f}));
    return shape;
}

}  // namespace engine

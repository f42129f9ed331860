/*
 * Declares a box collider that supplies its shape and centre to the Collider base, which owns the
 * Bullet body.
 */
#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box of `m_Size` around `m_Center` (node-local units).
class BoxCollider final : public Collider {
    TT_TYPE(BoxCollider)
public:
    const glm::vec3& Center() const { return m_Center; }
    void SetCenter(const glm::vec3& center);
    const glm::vec3& Size() const { return m_Size; }
    void SetSize(const glm::vec3& size);
    // The shape is built around the body origin, so this offset reaches Bullet through the body's
    // pose.
    glm::vec3 LocalCenter() const override { return m_Center; }
    void Serialize(Archive& archive) override;

protected:
    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) override;

private:
    glm::vec3 m_Center{0.f};
    glm::vec3 m_Size{1.f};
};

}  // namespace engine

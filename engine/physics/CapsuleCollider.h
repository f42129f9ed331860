/*
 * Declares a capsule collider whose setters keep radius and height non-negative and the axis
 * within 0 to 2, and which gives the Collider base its shape and centre.
 */
#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along a local axis (`m_Direction`: 0 = X, 1 = Y, 2 = Z); `m_Height` is end to end.
class CapsuleCollider final : public Collider {
    TT_TYPE(CapsuleCollider)
public:
    const glm::vec3& Center() const { return m_Center; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    float Height() const { return m_Height; }
    void SetHeight(float height);
    int Direction() const { return m_Direction; }
    void SetDirection(int axis);
    glm::vec3 LocalCenter() const override { return m_Center; }
    void Serialize(Archive& archive) override;

protected:
    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) override;

private:
    glm::vec3 m_Center{0.f};
    float m_Radius = 0.5f;
    float m_Height = 2.f;
    // Indexes the scale vector in buildShape, so it must stay 0, 1 or 2.
    int m_Direction = 1;
};

}  // namespace engine

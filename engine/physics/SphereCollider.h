/*
 * A collider whose Bullet shape is a sphere sized by radius and scale; the centre is not built
 * into the shape but reported through LocalCenter.
 */
#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

// A sphere; a non-uniform node scale takes its largest axis.
class SphereCollider final : public Collider {
    TT_TYPE(SphereCollider)
public:
    const glm::vec3& Center() const { return m_Center; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    glm::vec3 LocalCenter() const override { return m_Center; }
    void Serialize(Archive& archive) override;

protected:
    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) override;

private:
    glm::vec3 m_Center{0.f};
    // Before scaling; the setter and loading both raise negative values to zero.
    float m_Radius = 0.5f;
};

}  // namespace engine

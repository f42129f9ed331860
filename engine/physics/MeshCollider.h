#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexHullCache.h"

class btTriangleMesh;

namespace engine {

class Mesh;

// Triangles in node-local space. Static and kinematic bodies collide with the exact triangles;
// a dynamic body, or `m_Convex`, uses their convex hull, shared with every collider of the same
// points and scaled in place. The triangles can be swapped at run time.
class MeshCollider final : public Collider {
    TT_TYPE(MeshCollider)
public:
    MeshCollider();
    ~MeshCollider() override;

    // Takes the mesh's CPU triangles; a later change of the mesh's geometry is picked up too.
    void SetMesh(const Mesh* mesh);
    const Mesh* GetMesh() const { return m_Mesh; }
    // `indices` holds three entries per triangle; out-of-range indices are dropped with one log line.
    void SetTriangles(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<glm::vec3>& Vertices() const { return m_vertices; }
    const std::vector<std::uint32_t>& Indices() const { return m_indices; }
    bool Convex() const { return m_Convex; }
    void SetConvex(bool convex);
    void Serialize(Archive& archive) override;
    // Builds the hull a moving collider of this mesh will use, so setting the mesh later costs
    // no hull build (a level prepares its items' hulls before they are shown).
    static void PrepareHull(const Mesh& mesh);
    // The shared hull the body collides with, or null while the exact triangles are in use.
    const ConvexHullCache::Hull* SharedHull() const { return m_usesHull ? m_hull.get() : nullptr; }

protected:
    std::unique_ptr<btCollisionShape> buildShape(const glm::vec3& scale) override;
    bool sourceChanged() const override;
    bool rescaleShape(btCollisionShape& shape, const glm::vec3& scale) override;
    bool shapeDependsOnBody() const override { return !m_Convex; }

private:
    void takeMeshTriangles();

    const Mesh* m_Mesh = nullptr;
    std::uint32_t m_meshVersion = 0;
    bool m_Convex = false;
    std::vector<glm::vec3> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::unique_ptr<btTriangleMesh> m_triangles;
    // Obtained when a hull is first needed, dropped when the points change.
    std::shared_ptr<const ConvexHullCache::Hull> m_hull;
    bool m_usesHull = false;
};

}  // namespace engine

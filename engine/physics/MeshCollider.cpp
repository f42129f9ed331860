/*
 * Turns a triangle list into the Bullet shape that a collider's body uses. SetTriangles and
 * SetMesh both fill m_vertices and m_indices, drop the hull made from the former points and report
 * the change through shapeChanged. buildShape then makes either a convex hull or a triangle tree
 * from those arrays. While a mesh is the source, its version number is compared with the one last
 * copied, so edited geometry is copied again before a build.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/content/Archive.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Mesh.h"

namespace engine {

TT_REGISTER_COMPONENT(MeshCollider)

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::SetTriangles(std::vector<glm::vec3> vertices, std::vector<std::uint32_t> indices) {
    m_Mesh = nullptr;
    m_watchesSource = false;
    // An incomplete last triangle is cut off and counts as one dropped: 8 indices give 8 - 2 = 6
    // usable ones and a count of 1.
    std::size_t usable = indices.size() - indices.size() % 3;
    std::vector<std::uint32_t> kept;
    kept.reserve(usable);
    std::size_t dropped = 0;
    for (std::size_t i = 0; i < usable; i += 3) {
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size())
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        else ++dropped;
    }
    if (dropped > 0 || usable != indices.size())
        Log::Warning("MeshCollider on {0}: dropped {1} triangles with bad indices",
                     GetNode() ? GetNode()->Name() : std::string("?"), dropped + (usable != indices.size() ? 1 : 0));
    m_vertices = std::move(vertices);
    m_indices = std::move(kept);
    m_hull.reset();
    shapeChanged();
}

void MeshCollider::SetMesh(const Mesh* mesh) {
    m_Mesh = mesh;
    takeMeshTriangles();
    shapeChanged();
}

void MeshCollider::takeMeshTriangles() {
    m_watchesSource = m_Mesh != nullptr;
    m_hull.reset();
    if (!m_Mesh) {
        m_vertices.clear();
        m_indices.clear();
        return;
    }
    m_vertices = m_Mesh->Positions();
    m_indices = m_Mesh->Indices();
    m_meshVersion = m_Mesh->Version();
}

// The returned pointer can go, as the cache keeps the hull and buildShape finds it again by the
// same arrays.
void MeshCollider::PrepareHull(const Mesh& mesh) { ConvexHullCache::Obtain(mesh.Positions(), mesh.Indices()); }

bool MeshCollider::sourceChanged() const { return m_Mesh && m_Mesh->Version() != m_meshVersion; }

void MeshCollider::SetConvex(bool convex) {
    if (m_Convex == convex) return;
    m_Convex = convex;
    shapeChanged();
}

void MeshCollider::Serialize(Archive& a) {
    a("m_IsTrigger", m_IsTrigger);
    a("m_Convex", m_Convex);
    a("m_Mesh", m_Mesh);
    if (a.IsLoading()) {
        // With no mesh, triangles already held stay, where takeMeshTriangles would clear them.
        if (m_Mesh) takeMeshTriangles();
        shapeChanged();
    }
}

bool MeshCollider::rescaleShape(btCollisionShape& shape, const glm::vec3& scale) {
    // Only a hull can be rescaled in place: the exact triangles have the scale multiplied into
    // their corners.
    return m_usesHull && ConvexHullCache::Rescale(shape, scale);
}

std::unique_ptr<btCollisionShape> MeshCollider::buildShape(const glm::vec3& scale) {
    if (sourceChanged()) takeMeshTriangles();
    m_triangles.reset();
    m_usesHull = false;
    if (m_indices.empty()) return nullptr;
    if (m_Convex || AttachedRigidbody()) {
        // Bullet cannot simulate a moving triangle soup: bodies use the hull of the points.
        if (!m_hull) m_hull = ConvexHullCache::Obtain(m_vertices, m_indices);
        if (!m_hull) return nullptr;
        m_usesHull = true;
        return ConvexHullCache::MakeShape(*m_hull, scale);
    }
    m_triangles = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i + 2 < m_indices.size(); i += 3) {
        glm::vec3 a = m_vertices[m_indices[i]] * scale;
        glm::vec3 b = m_vertices[m_indices[i + 1]] * scale;
        glm::vec3 c = m_vertices[m_indices[i + 2]] * scale;
        m_triangles->addTriangle(btVector3(a.x, a.y, a.z), btVector3(b.x, b.y, b.z), btVector3(c.x, c.y, c.z));
    }
    // The shape reads its triangles through this pointer and does not own them, so m_triangles has
    // to live as long as the shape does.
    return std::make_unique<btBvhTriangleMeshShape>(m_triangles.get(), true);
}

}  // namespace engine

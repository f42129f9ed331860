#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

class btCollisionShape;

namespace engine {

// Convex hulls of triangle meshes, built once per distinct point set at unit scale and shared
// by every collider that uses the same points. A collider wraps the shared points in a shape
// of its own that carries the node's scale, so a scale change never rebuilds a hull. Hulls stay
// for the life of the process (a level restart finds them ready); there is one per mesh shape.
class ConvexHullCache {
public:
    class Hull;

    // The hull of the vertices the indices refer to (each vertex counted once), made on first
    // use. Null when no index refers to a vertex.
    static std::shared_ptr<const Hull> Obtain(const std::vector<glm::vec3>& vertices,
                                              const std::vector<std::uint32_t>& indices);
    // A shape over the shared hull points with this scale (the hull must outlive the shape).
    static std::unique_ptr<btCollisionShape> MakeShape(const Hull& hull, const glm::vec3& scale);
    // Gives an existing hull shape a new scale; false when the shape is not one of ours.
    static bool Rescale(btCollisionShape& shape, const glm::vec3& scale);
    // How many hulls were computed since the process started (the cache's misses).
    static std::size_t BuildCount();
    // Number of corner points a hull keeps: interior points are dropped, and a hull of many
    // corners keeps the outermost one towards each of a fixed set of directions (at most 64).
    static std::size_t PointCount(const Hull& hull);

private:
    // The hull of the distinct points, looked up by the points themselves (sorted).
    static std::shared_ptr<Hull> obtainFromPoints(const std::vector<glm::vec3>& vertices,
                                                  const std::vector<std::uint32_t>& indices);
};

}  // namespace engine

#include "engine/physics/ConvexHullCache.h"

#include <BulletCollision/CollisionShapes/btConvexPointCloudShape.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {
// Margin Bullet keeps around a hull: thin enough that items still look seated on each other.
constexpr float kHullMargin = 0.01f;
// Most corners a hull keeps: every contact test walks all of them, and a round item's mesh has
// hundreds, so finer hulls keep the outermost corner towards each of this many directions.
constexpr int kMostCorners = 64;
}  // namespace

class ConvexHullCache::Hull {
public:
    // The distinct input points, sorted: tells two point sets with the same hash apart.
    std::vector<glm::vec3> source;
    btAlignedObjectArray<btVector3> corners;
};

namespace {

struct Entry {
    std::vector<std::shared_ptr<ConvexHullCache::Hull>> hulls;  // same hash, different points
};

std::unordered_map<std::uint64_t, Entry>& table() {
    static std::unordered_map<std::uint64_t, Entry> hulls;
    return hulls;
}

std::size_t g_builds = 0;

// A collider's vertex and index arrays exactly as it handed them in, with the hull they gave:
// pooled items set the same mesh again at every level start, and sorting a mesh's points to
// find its hull costs far more than comparing the arrays.
struct Seen {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
    std::shared_ptr<ConvexHullCache::Hull> hull;
};

std::unordered_map<std::uint64_t, std::vector<Seen>>& seenInputs() {
    static std::unordered_map<std::uint64_t, std::vector<Seen>> seen;
    return seen;
}

// A word-at-a-time mix over raw bytes (whole words only; the sizes are hashed separately).
std::uint64_t mixWords(std::uint64_t h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i + sizeof(std::uint32_t) <= bytes; i += sizeof(std::uint32_t)) {
        std::uint32_t w;
        std::memcpy(&w, p + i, sizeof w);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    return h;
}

std::uint64_t hashInput(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices) {
    std::uint64_t h = 1469598103934665603ull ^ (vertices.size() * 0x9e3779b97f4a7c15ull) ^ indices.size();
    h = mixWords(h, vertices.data(), vertices.size() * sizeof(glm::vec3));
    return mixWords(h, indices.data(), indices.size() * sizeof(std::uint32_t));
}

// Byte-wise, so a NaN vertex still matches itself.
bool sameInput(const Seen& seen, const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices) {
    return seen.vertices.size() == vertices.size() && seen.indices.size() == indices.size() &&
           std::memcmp(seen.vertices.data(), vertices.data(), vertices.size() * sizeof(glm::vec3)) == 0 &&
           std::memcmp(seen.indices.data(), indices.data(), indices.size() * sizeof(std::uint32_t)) == 0;
}

bool lessPoint(const glm::vec3& a, const glm::vec3& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

// FNV-1a over the bytes of the sorted points.
std::uint64_t hashPoints(const std::vector<glm::vec3>& points) {
    std::uint64_t h = 1469598103934665603ull;
    for (const glm::vec3& p : points) {
        unsigned char bytes[sizeof(float) * 3];
        std::memcpy(bytes, &p.x, sizeof bytes);
        for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

// Keeps the point farthest out towards each of kMostCorners directions spread evenly over the
// sphere (a golden-angle spiral). Each kept point is a corner of the full hull, so their hull
// lies inside it and touches it in every one of those directions.
void keepOutermost(btAlignedObjectArray<btVector3>& corners) {
    btAlignedObjectArray<btVector3> kept;
    btAlignedObjectArray<char> taken;
    taken.resize(corners.size(), 0);
    const float golden = 2.39996323f;
    for (int d = 0; d < kMostCorners; ++d) {
        const float y = 1.f - 2.f * (static_cast<float>(d) + 0.5f) / static_cast<float>(kMostCorners);
        const float r = std::sqrt(std::max(0.f, 1.f - y * y));
        const btVector3 direction(r * std::cos(golden * static_cast<float>(d)), y, r * std::sin(golden * static_cast<float>(d)));
        int best = 0;
        for (int i = 1; i < corners.size(); ++i)
            if (corners[i].dot(direction) > corners[best].dot(direction)) best = i;
        if (!taken[best]) {
            taken[best] = 1;
            kept.push_back(corners[best]);
        }
    }
    corners = kept;
}

}  // namespace

std::shared_ptr<const ConvexHullCache::Hull> ConvexHullCache::Obtain(const std::vector<glm::vec3>& vertices,
                                                                      const std::vector<std::uint32_t>& indices) {
    std::vector<Seen>& seen = seenInputs()[hashInput(vertices, indices)];
    for (const Seen& s : seen)
        if (sameInput(s, vertices, indices)) return s.hull;
    std::shared_ptr<Hull> hull = obtainFromPoints(vertices, indices);
    // Inputs that give no hull are not kept: they are rare and cheap to turn down again.
    if (hull) seen.push_back(Seen{vertices, indices, hull});
    return hull;
}

std::shared_ptr<ConvexHullCache::Hull> ConvexHullCache::obtainFromPoints(const std::vector<glm::vec3>& vertices,
                                                                       const std::vector<std::uint32_t>& indices) {
    // Each used vertex once: meshes repeat a corner in every triangle (and seam) that meets it.
    std::vector<glm::vec3> points;
    points.reserve(indices.size());
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) continue;
        const glm::vec3& v = vertices[i];
        // Adding zero folds -0 into +0, so equal meshes always hash alike; a non-finite point has no place in a hull.
        if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) points.push_back(v + glm::vec3(0.f));
    }
    if (points.empty()) return nullptr;
    std::sort(points.begin(), points.end(), lessPoint);
    points.erase(std::unique(points.begin(), points.end()), points.end());

    Entry& entry = table()[hashPoints(points)];
    for (const auto& hull : entry.hulls)
        if (hull->source == points) return hull;

    auto hull = std::make_shared<Hull>();
    for (const glm::vec3& p : points) hull->corners.push_back(btVector3(p.x, p.y, p.z));
    if (hull->corners.size() > kMostCorners) {
        // The outermost points towards the directions are corners of the hull already: no need
        // to compute the full hull of a round mesh's hundreds of points (a millisecond per mesh).
        keepOutermost(hull->corners);
    } else {
        // Few points: the exact hull, without the inner ones.
        btConvexHullComputer computer;
        computer.compute(&points[0].x, sizeof(glm::vec3), static_cast<int>(points.size()), 0.f, 0.f);
        if (computer.vertices.size() > 0) {
            hull->corners.resize(0);
            for (int i = 0; i < computer.vertices.size(); ++i) hull->corners.push_back(computer.vertices[i]);
        }
    }
    hull->source = std::move(points);
    ++g_builds;
    entry.hulls.push_back(hull);
    return hull;
}

std::unique_ptr<btCollisionShape> ConvexHullCache::MakeShape(const Hull& hull, const glm::vec3& scale) {
    // Bullet reads the points through a non-const pointer but never writes them.
    auto* points = const_cast<btVector3*>(&hull.corners[0]);
    auto shape = std::make_unique<btConvexPointCloudShape>(points, hull.corners.size(), btVector3(scale.x, scale.y, scale.z), false);
    shape->setMargin(kHullMargin);
    shape->recalcLocalAabb();
    return shape;
}

bool ConvexHullCache::Rescale(btCollisionShape& shape, const glm::vec3& scale) {
    if (shape.getShapeType() != CONVEX_POINT_CLOUD_SHAPE_PROXYTYPE) return false;
    shape.setLocalScaling(btVector3(scale.x, scale.y, scale.z));
    return true;
}

std::size_t ConvexHullCache::BuildCount() { return g_builds; }

std::size_t ConvexHullCache::PointCount(const Hull& hull) { return static_cast<std::size_t>(hull.corners.size()); }

}  // namespace engine

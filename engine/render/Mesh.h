#pragma once
#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Enum.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/Bounds.h"
#include "engine/render/GpuResource.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec2 uv{0.f};
};

// A range of the index list drawn with one material slot of a renderer.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

enum class MeshPrimitive { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Torus, Plane, Dome };

// Parameters of one procedural primitive. Content writes them as the fields of a Mesh asset,
// or as the elements of its "parts" list to build one mesh out of several primitives.
struct MeshParams {
    MeshPrimitive primitive = MeshPrimitive::Box;
    glm::vec3 size{1.f};          // box, rounded box: full extents; plane: x and z
    float radius = 0.5f;          // sphere, dome, capsule, cylinder, cone: radius; torus: ring radius
    float height = 1.f;           // capsule (total, caps included), cylinder, cone
    float cornerRadius = 0.1f;    // rounded box
    float tubeRadius = 0.15f;     // torus
    int segments = 24;            // around the axis
    int rings = 12;               // along the axis (sphere, capsule caps, torus tube, rounded corners)
    bool flat = false;            // faceted normals instead of smooth ones
    glm::vec3 offset{0.f};        // moves the generated vertices (pivot placement)
    glm::vec3 scale{1.f};         // stretches the generated vertices before they turn (ovals, squat domes)
    glm::vec3 rotation{0.f};      // Euler degrees applied to the generated vertices
    int submesh = 0;              // which material slot a part goes to

    void Serialize(Archive& a);
};

// Triangle mesh generated on the CPU. The triangles stay readable after upload, so physics and
// navigation build colliders and walkable surfaces from the same data that is drawn.
// Front faces wind counter-clockwise: cross(b - a, c - a) points outwards.
class Mesh : public Asset {
    TT_TYPE(Mesh)
public:
    Mesh() = default;
    explicit Mesh(const MeshParams& params) { Generate(params); }

    // Replaces the geometry with one primitive.
    void Generate(const MeshParams& params);
    // Adds a primitive to the geometry, into submesh `params.submesh`.
    void Append(const MeshParams& params);
    // Replaces the geometry with given triangles (empty `subMeshes`: one covering all indices).
    void SetGeometry(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices,
                     std::vector<SubMesh> subMeshes = {});
    void Clear();

    const std::vector<MeshVertex>& Vertices() const { return built().m_vertices; }
    const std::vector<std::uint32_t>& Indices() const { return built().m_indices; }
    const std::vector<SubMesh>& SubMeshes() const { return built().m_subMeshes; }
    std::size_t SubMeshCount() const { return built().m_subMeshes.size(); }
    std::size_t TriangleCount() const { return built().m_indices.size() / 3; }
    // Corners of triangle `i` in mesh space.
    void GetTriangle(std::size_t i, glm::vec3& a, glm::vec3& b, glm::vec3& c) const;
    // Every vertex position, in vertex order (the index list refers to these).
    std::vector<glm::vec3> Positions() const;
    const Bounds& GetBounds() const { return built().m_bounds; }
    // Bumped whenever the geometry changes (the renderer re-uploads).
    std::uint32_t Version() const { return m_version; }

    void Serialize(Archive& archive) override;
    // Loaded meshes are generated when their geometry is first asked for: most wait for a later level.
    void OnLoaded() override;
    // True once the geometry exists (it always does for meshes made in code).
    bool Built() const { return !m_pending; }

    // Renderer-owned GPU copy; null until first drawn.
    GpuResource* Gpu() const { return m_gpu.get(); }
    void SetGpu(std::unique_ptr<GpuResource> gpu) const { m_gpu = std::move(gpu); }

private:
    const Mesh& built() const {
        // Generating is invisible from outside: no report, the same version as if built at load.
        if (m_pending) const_cast<Mesh*>(this)->build();
        return *this;
    }
    void build();
    void appendPrimitive(const MeshParams& p);
    void computeBounds();
    void finish();

    MeshParams m_params;
    std::vector<MeshParams> m_parts;
    std::vector<MeshVertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
    std::vector<SubMesh> m_subMeshes;
    Bounds m_bounds;
    std::uint32_t m_version = 0;
    bool m_pending = false;
    mutable std::unique_ptr<GpuResource> m_gpu;
};

}  // namespace engine

TT_ENUM(engine::MeshPrimitive, {engine::MeshPrimitive::Box, "box"}, {engine::MeshPrimitive::RoundedBox, "roundedBox"},
        {engine::MeshPrimitive::Sphere, "sphere"}, {engine::MeshPrimitive::Capsule, "capsule"},
        {engine::MeshPrimitive::Cylinder, "cylinder"}, {engine::MeshPrimitive::Cone, "cone"},
        {engine::MeshPrimitive::Torus, "torus"}, {engine::MeshPrimitive::Plane, "plane"},
        {engine::MeshPrimitive::Dome, "dome"})

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

// Recast/Detour bake the walkable mesh and steer the crowds. A build without them (the browser
// build, when their source could not be fetched) walks agents in straight lines over the walkable
// area's bounds instead, so every level still plays.
#if __has_include(<DetourCrowd.h>)
#define TT_HAVE_DETOUR 1
#else
#define TT_HAVE_DETOUR 0
#endif

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
struct rcConfig;
struct rcPolyMesh;
struct rcPolyMeshDetail;

namespace engine {

// Walkable surface baked from the static colliders under its node whose layer is in
// `m_LayerMask` (colliders driven by a rigid body are never baked). The bake happens after the
// frame's activations, once per activation or `Build` request, never per frame.
class NavMeshSurface final : public Component {
    TT_TYPE(NavMeshSurface)
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    // Bakes now from the geometry present at this moment; false when nothing walkable was found.
    bool Build();
    // Asks for a bake at the navigation system's next step (after this frame's activations).
    void RequestBuild() { m_buildRequested = true; }
    bool NeedsBuild() const { return m_buildRequested; }
    bool IsBuilt() const { return m_built; }
    int PolygonCount() const { return m_polygonCount; }

    // Nearest point on the walkable surface within `searchRadius` horizontally.
    bool SamplePosition(const glm::vec3& position, glm::vec3& onMesh, float searchRadius = 2.f) const;
    // Length of the shortest walkable path, or a negative value when there is none.
    float PathLength(const glm::vec3& from, const glm::vec3& to) const;

    float AgentRadius() const { return m_AgentRadius; }
    float AgentHeight() const { return m_AgentHeight; }
    std::uint32_t LayerMask() const { return m_LayerMask; }
    void SetLayerMask(std::uint32_t mask) { m_LayerMask = mask; }
    void SetAgentRadius(float r) { m_AgentRadius = r; }
    void SetCellSize(float s) { m_CellSize = s; }

    void Serialize(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

    // --- used by the navigation system and agents -----------------------------------------
    dtNavMeshQuery* Query() const { return m_query.get(); }
    dtCrowd* Crowd() const { return m_crowd.get(); }
    // Bumped on every bake: agents re-enter the new crowd.
    std::uint32_t BuildVersion() const { return m_buildVersion; }

    struct Deleter {
        void operator()(dtNavMesh* p) const;
        void operator()(dtNavMeshQuery* p) const;
        void operator()(dtCrowd* p) const;
    };

    // A box collider's volume, filled solid in the bake so that nothing walks inside it.
    struct SolidBox {
        glm::mat4 toWorld;
        glm::vec3 center;
        glm::vec3 half;
    };

private:
    void collectGeometry(std::vector<float>& vertices, std::vector<int>& triangles, std::vector<SolidBox>& solids) const;
    void release();
    // The bake proper, once there is geometry: with Detour, Recast's voxels and polygons and then
    // Detour's mesh, query and crowd; without it, the walkable area's bounds.
    bool bake(const std::vector<float>& vertices, const std::vector<int>& triangles, const std::vector<SolidBox>& solids,
              const std::string& name);
    rcConfig recastConfig(const std::vector<float>& vertices) const;
    bool createNavigation(const rcConfig& config, rcPolyMesh& polygons, const rcPolyMeshDetail& detail, const std::string& name);

    float m_AgentRadius = 0.3f;
    float m_AgentHeight = 1.8f;
    float m_MaxSlope = 45.f;
    float m_StepHeight = 0.35f;
    float m_CellSize = 0.15f;
    float m_CellHeight = 0.1f;
    int m_MaxAgents = 128;
    std::uint32_t m_LayerMask = 1u;  // the Default layer

    std::unique_ptr<dtNavMesh, Deleter> m_navMesh;
    std::unique_ptr<dtNavMeshQuery, Deleter> m_query;
    std::unique_ptr<dtCrowd, Deleter> m_crowd;
    int m_polygonCount = 0;
    bool m_built = false;
    // Without Detour: the walkable area's bounds and ground height.
    glm::vec3 m_walkMin{0.f};
    glm::vec3 m_walkMax{0.f};
    std::uint32_t m_buildVersion = 0;
    bool m_buildRequested = false;
};

}  // namespace engine

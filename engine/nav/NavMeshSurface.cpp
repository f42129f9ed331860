/*
 * Bakes the static colliders under a node into a walkable surface and answers nearest-point and
 * path-length queries on it. Build drops the previous result, gathers world-space triangles and
 * solid boxes, and hands them to bake. With Detour, bake runs the Recast steps and then creates a
 * navigation mesh, a query and a crowd, which the agents share; without it, the surface is one
 * flat rectangle. Agents must leave before the crowd is freed, so teardown goes through release.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/nav/NavMeshSurface.h"
#if TT_HAVE_DETOUR
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/content/Archive.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

TT_REGISTER_COMPONENT(NavMeshSurface)

namespace {

#if TT_HAVE_DETOUR
// Any nonzero bit would do: a default query filter accepts all flag bits but turns down a polygon
// that has none.
constexpr unsigned short kWalkableFlag = 1;
#endif
// Vertical reach of the point searches in metres, up as well as down, in both builds.
constexpr float kSampleHeight = 4.f;

// Appends a box (given by a local-to-world matrix and local corners) as 12 outward triangles.
void appendBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& half, std::vector<float>& verts,
               std::vector<int>& tris) {
    // The arrays may already hold other shapes, so the corner indices of this box start after the
    // vertices present.
    int base = static_cast<int>(verts.size() / 3);
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the index pick the sign on x, y and z: corner 5 (binary 101) is +x,
        // -y, +z.
        glm::vec3 corner = center + half * glm::vec3((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
        glm::vec3 w = glm::vec3(toWorld * glm::vec4(corner, 1.f));
        verts.insert(verts.end(), {w.x, w.y, w.z});
    }
    // Each face as a quad of corner bits; winding is fixed below against the face normal.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    static const glm::vec3 normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    // Only the sign of the dot product below matters, so the plain matrix is enough even under
    // uneven scale, and a mirroring matrix turns the reference normal along with the corners.
    glm::mat3 normalToWorld = glm::mat3(toWorld);
    for (int f = 0; f < 6; ++f) {
        const int* q = faces[f];
        int a = base + q[0], b = base + q[1], c = base + q[2], d = base + q[3];
        auto at = [&](int v) { return glm::vec3(verts[v * 3], verts[v * 3 + 1], verts[v * 3 + 2]); };
        glm::vec3 n = glm::cross(at(b) - at(a), at(c) - at(a));
        // Swapping the second and fourth corner reverses the quad. The top face 2, 3, 7, 6 of an
        // unrotated box first yields a normal pointing down; as 2, 6, 7, 3 it points up. Slope
        // marking reads the winding, so a top left facing down would not count as floor.
        if (glm::dot(n, normalToWorld * normals[f]) < 0.f) std::swap(b, d);
        tris.insert(tris.end(), {a, b, c, a, c, d});
    }
}

#if TT_HAVE_DETOUR
// Adds solid spans for every column whose centre lies inside the box.
void fillSolid(rcContext* ctx, rcHeightfield& hf, const glm::mat4& toWorld, const glm::vec3& center,
               const glm::vec3& half, int mergeThreshold) {
    // The world bounds of the turned box only limit which columns are visited; the exact test is
    // made per column in box space.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner = center + half * glm::vec3((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f);
        glm::vec3 w = glm::vec3(toWorld * glm::vec4(corner, 1.f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
    glm::mat4 toLocal = glm::inverse(toWorld);
    // World up taken into box space, with w = 0 so that the translation drops out. It is
    // deliberately not normalized: one unit of t stays one metre of world height.
    glm::vec3 dir = glm::vec3(toLocal * glm::vec4(0, 1, 0, 0));
    glm::vec3 boxMin = center - half, boxMax = center + half;
    // Cells are clipped to the grid, so a box that reaches past the heightfield adds spans only
    // where columns exist.
    int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) / hf.cs)));
    int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((hi.x - hf.bmin[0]) / hf.cs)));
    int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) / hf.cs)));
    int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((hi.z - hf.bmin[2]) / hf.cs)));
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            float px = hf.bmin[0] + (x + 0.5f) * hf.cs;
            float pz = hf.bmin[2] + (z + 0.5f) * hf.cs;
            // The vertical line through the column centre, in box space: origin + t * dir.
            glm::vec3 origin = glm::vec3(toLocal * glm::vec4(px, 0.f, pz, 1.f));
            // Clips the line against the three pairs of box faces in turn. What remains between
            // tMin and tMax is the part inside the box, and since the line starts at world height
            // 0, both are world heights.
            float tMin = -1e30f, tMax = 1e30f;
            bool inside = true;
            for (int k = 0; k < 3 && inside; ++k) {
                // A line parallel to a pair of faces never crosses them, and dividing by the tiny
                // component would blow up; it is either between them all the way or the column
                // misses the box.
                if (std::abs(dir[k]) < 1e-8f) {
                    inside = origin[k] >= boxMin[k] && origin[k] <= boxMax[k];
                    continue;
                }
                float t0 = (boxMin[k] - origin[k]) / dir[k], t1 = (boxMax[k] - origin[k]) / dir[k];
                tMin = std::max(tMin, std::min(t0, t1));
                tMax = std::min(tMax, std::max(t0, t1));
                inside = tMin <= tMax;
            }
            if (!inside) continue;
            // Bottom rounds down and top rounds up, so the span covers the box entirely. With the
            // grid floor at 0 and cells 0.25 high, a box from 0.3 to 1.1 fills cells 1 to 5. The
            // clamp keeps both ends within what a span can store.
            int smin = std::clamp(static_cast<int>(std::floor((tMin - hf.bmin[1]) / hf.ch)), 0, RC_SPAN_MAX_HEIGHT);
            int smax = std::clamp(static_cast<int>(std::ceil((tMax - hf.bmin[1]) / hf.ch)), 0, RC_SPAN_MAX_HEIGHT);
            // The fill itself is marked unwalkable. When spans merge and their tops are within the
            // threshold, Recast keeps the higher area value, so a box top already rasterized as
            // walkable stays walkable.
            if (smax > smin)
                rcAddSpan(ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                          RC_NULL_AREA, mergeThreshold);
        }
    }
}


// Recast tuning that no field exposes. The values are the defaults of the sample bake that comes
// with Recast (its demo's settings), made for human-sized agents, which is what walks here too.
constexpr float kMaxEdgeLength = 12.f;           // metres: longer polygon edges along walls are split
constexpr float kMaxSimplificationError = 1.3f;  // cells a simplified outline may stray from the voxels
constexpr int kMinRegionSide = 8;                // cells: smaller islands of floor are dropped
constexpr int kMergeRegionSide = 20;             // cells: smaller regions merge into a neighbour
constexpr int kMaxVertsPerPolygon = 6;           // Detour's own limit
constexpr float kDetailSampleCells = 6.f;        // the height detail samples every this many cells
constexpr float kDetailMaxErrorCells = 1.f;      // and may miss the ground by this many cell heights
constexpr int kMaxQueryNodes = 2048;             // search nodes of a path query, as in the same sample

// Recast's heightfields and meshes, each freed by its own function.
template <class T>
using RecastPtr = std::unique_ptr<T, void (*)(T*)>;

// Solid voxels from the geometry: triangles rasterized, boxes filled, then the spans no agent can
// stand on filtered out. Returns the step that failed, or null.
const char* voxelize(rcContext& ctx, const rcConfig& cfg, const std::vector<float>& verts, const std::vector<int>& tris,
                     const std::vector<NavMeshSurface::SolidBox>& solids, rcHeightfield* solid) {
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return "heightfield";
    // Zero is Recast's unwalkable area; the marking call below raises only triangles whose upward
    // normal is within the slope limit.
    std::vector<unsigned char> areas(ntris, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
        return "rasterize";
    // Triangles only give surfaces; boxes are filled so that nothing walks inside them.
    for (const auto& box : solids) fillSolid(&ctx, *solid, box.toWorld, box.center, box.half, cfg.walkableClimb);
    // This filter can only make spans walkable, such as a kerb low enough to step on, while the
    // next two only take walkability away. Running it first gives ledges and low ceilings the last
    // word.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    return nullptr;
}

// Walkable polygons from the voxels: compacted, eroded by the agent's radius, split into regions,
// outlined, and given a height detail mesh. The voxels are freed once compacted. Returns the step
// that failed, or null.
const char* buildPolygons(rcContext& ctx, const rcConfig& cfg, RecastPtr<rcHeightfield>& solid,
                          RecastPtr<rcPolyMesh>& pmesh, RecastPtr<rcPolyMeshDetail>& dmesh) {
    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return "compact heightfield";
    // The pointer belongs to the caller and is emptied here, before the later stages allocate
    // their own data.
    solid.reset();
    // The radius is taken off the floor here, so that later an agent can be treated as a point. It
    // has to precede the regions, which are grown from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return "erode";
    // The region step grows its basins from this distance field and cannot run without it.
    if (!rcBuildDistanceField(&ctx, *chf)) return "distance field";
    // The zero is the border size: the surface is baked as a single tile, so no margin for
    // neighbouring tiles is needed.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return "regions";
    RecastPtr<rcContourSet> cset(rcAllocContourSet(), rcFreeContourSet);
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) return "contours";
    pmesh.reset(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return "polygon mesh";
    dmesh.reset(rcAllocPolyMeshDetail());
    // The detail mesh takes its heights from the compact voxels, which is why they live until the
    // function returns.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return "detail mesh";
    return nullptr;
}

// What Detour needs to make its mesh: Recast's polygons and detail, and the agent's size.
dtNavMeshCreateParams navMeshParams(const rcConfig& cfg, const rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh,
                                    float agentHeight, float agentRadius, float stepHeight) {
    // The arrays are borrowed from the two meshes, not copied, so both must outlive the use of
    // these parameters.
    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    // These three are in metres, unlike the fields of the same name in the Recast configuration,
    // which count cells.
    params.walkableHeight = agentHeight;
    params.walkableRadius = agentRadius;
    params.walkableClimb = stepHeight;
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    return params;
}

#endif

}  // namespace

#if TT_HAVE_DETOUR
// Detour allocates these objects through its own allocator, so each must go back through the
// matching free function rather than delete.
void NavMeshSurface::Deleter::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
void NavMeshSurface::Deleter::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void NavMeshSurface::Deleter::operator()(dtCrowd* p) const { dtFreeCrowd(p); }
#else
// Nothing is ever allocated without Detour.
void NavMeshSurface::Deleter::operator()(dtNavMesh*) const {}
void NavMeshSurface::Deleter::operator()(dtNavMeshQuery*) const {}
void NavMeshSurface::Deleter::operator()(dtCrowd*) const {}
#endif

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() { release(); }

// Loading only fills in the fields. The bake reads them, so changed values show up in the surface
// at the next Build.
void NavMeshSurface::Serialize(Archive& a) {
    a("m_AgentRadius", m_AgentRadius);
    a("m_AgentHeight", m_AgentHeight);
    a("m_MaxSlope", m_MaxSlope);
    a("m_StepHeight", m_StepHeight);
    a("m_CellSize", m_CellSize);
    a("m_CellHeight", m_CellHeight);
    a("m_MaxAgents", m_MaxAgents);
    a("m_LayerMask", m_LayerMask);
}

void NavMeshSurface::OnEnable() {
    // The request is raised before registration, so it is already in place when the navigation
    // system receives the surface.
    m_buildRequested = true;
    if (auto* nav = NavigationSystem::Obtain()) nav->AddSurface(this);
}

void NavMeshSurface::OnDisable() {
    // Leaving the system's list first does not hide the agents from release, which finds them
    // through the agent list instead.
    if (auto* nav = NavigationSystem::Current()) nav->RemoveSurface(this);
    release();
}

// Returns the surface to its unbaked state; calling it again is harmless. Build, OnDisable, the
// destructor and the failure paths of createNavigation rely on it.
void NavMeshSurface::release() {
    // Agents go first because LeaveSurface still calls into the crowd to remove them. It also
    // marks an unfinished destination as pending, so an agent resumes its walk once it can join
    // again.
    if (m_built)
        if (auto* nav = NavigationSystem::Current())
            for (NavMeshAgent* agent : nav->Agents())
                if (agent->Surface() == this) agent->LeaveSurface();
    // The crowd and the query hold plain pointers to the mesh, so the mesh is freed last.
    m_crowd.reset();
    m_query.reset();
    m_navMesh.reset();
    m_polygonCount = 0;
    m_built = false;
}

void NavMeshSurface::collectGeometry(std::vector<float>& verts, std::vector<int>& tris,
                                     std::vector<SolidBox>& solids) const {
    for (Collider* c : GetNode()->GetComponentsInChildren<Collider>(false)) {
        // A collider attached to a rigidbody may move, and the bake is a snapshot that would keep
        // its old place; triggers block nothing.
        if (!c->IsActiveAndEnabled() || c->IsTrigger() || c->AttachedRigidbody()) continue;
        Node* n = c->GetNode();
        // The mask holds one bit per layer: layer 3 is included when the bit worth 8 is set.
        if ((m_LayerMask & (1u << n->Layer())) == 0) continue;
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            // A box is recorded twice: its triangles provide a floor to stand on, its volume keeps
            // the inside from being walked.
            appendBox(n->LocalToWorld(), box->Center(), box->Size() * 0.5f, verts, tris);
            solids.push_back({n->LocalToWorld(), box->Center(), box->Size() * 0.5f});
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            // Mesh indices count from the mesh's own first vertex. With 24 vertices gathered
            // before, index 2 becomes 26. The winding is kept as it comes and decides which side
            // counts as up.
            int base = static_cast<int>(verts.size() / 3);
            const glm::mat4& m = n->LocalToWorld();
            for (const glm::vec3& v : mesh->Vertices()) {
                glm::vec3 w = glm::vec3(m * glm::vec4(v, 1.f));
                verts.insert(verts.end(), {w.x, w.y, w.z});
            }
            for (std::uint32_t i : mesh->Indices()) tris.push_back(base + static_cast<int>(i));
        } else {
            // Round shapes block the way by their bounds.
            glm::vec3 lo, hi;
            // The bounds are already in world space, hence the identity matrices; a collider that
            // reports no bounds is left out.
            if (c->GetWorldBounds(lo, hi)) {
                appendBox(glm::mat4(1.f), (lo + hi) * 0.5f, (hi - lo) * 0.5f, verts, tris);
                solids.push_back({glm::mat4(1.f), (lo + hi) * 0.5f, (hi - lo) * 0.5f});
            }
        }
    }
}

// Bakes again from scratch. The old surface is gone before the new one is tried, so a false result
// leaves no surface rather than the previous one.
bool NavMeshSurface::Build() {
    m_buildRequested = false;
    release();
    // The version rises even if the bake then fails. Agents compare it with the one they joined
    // under and leave when it differs.
    ++m_buildVersion;
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<SolidBox> solids;
    collectGeometry(verts, tris, solids);
    const std::string& name = GetNode() ? GetNode()->Name() : std::string();
    if (tris.empty()) {
        Log::Warning("NavMeshSurface on {0}: no walkable geometry to bake", name);
        return false;
    }
    return bake(verts, tris, solids, name);
}

#if TT_HAVE_DETOUR
// Runs the Recast stages in order and passes the result on. The voxels and meshes are temporary
// and are freed on each way out.
bool NavMeshSurface::bake(const std::vector<float>& verts, const std::vector<int>& tris, const std::vector<SolidBox>& solids,
                          const std::string& name) {
    const rcConfig cfg = recastConfig(verts);
    // Recast's own logging is off; the step name returned by the helpers is what ends up in the
    // log.
    rcContext ctx(false);
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield(), rcFreeHeightField);
    RecastPtr<rcPolyMesh> pmesh(nullptr, rcFreePolyMesh);
    RecastPtr<rcPolyMeshDetail> dmesh(nullptr, rcFreePolyMeshDetail);
    const char* failed = voxelize(ctx, cfg, verts, tris, solids, solid.get());
    if (!failed) failed = buildPolygons(ctx, cfg, solid, pmesh, dmesh);
    if (failed) {
        Log::Error("NavMeshSurface on {0}: bake failed at {1}", name, failed);
        return false;
    }
    // Detour refuses to build from zero polygons. Catching that here reports floor that is too
    // small or too steep as a warning about the scene, not as a failed step.
    if (pmesh->npolys == 0) {
        Log::Warning("NavMeshSurface on {0}: no walkable geometry to bake", name);
        return false;
    }
    return createNavigation(cfg, *pmesh, *dmesh, name);
}

rcConfig NavMeshSurface::recastConfig(const std::vector<float>& verts) const {
    rcConfig cfg{};
    // The lower limit keeps the divisions below finite when a cell size is zero or negative.
    cfg.cs = std::max(m_CellSize, 0.01f);
    cfg.ch = std::max(m_CellHeight, 0.01f);
    cfg.walkableSlopeAngle = m_MaxSlope;
    // Rounding always goes against the agent, so the voxels never promise more than it can do.
    // With cells 0.25 high, a height of 1.8 needs 8 free cells (7.2 rounded up), while a step of
    // 0.4 climbs only 1 (1.6 rounded down).
    cfg.walkableHeight = static_cast<int>(std::ceil(m_AgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(m_StepHeight / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(m_AgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = kMaxSimplificationError;
    // Recast wants areas in cells, so the sides are squared: 64 for the smallest region and 400
    // for merging.
    cfg.minRegionArea = kMinRegionSide * kMinRegionSide;
    cfg.mergeRegionArea = kMergeRegionSide * kMergeRegionSide;
    cfg.maxVertsPerPoly = kMaxVertsPerPolygon;
    cfg.detailSampleDist = cfg.cs * kDetailSampleCells;
    cfg.detailSampleMaxError = cfg.ch * kDetailMaxErrorCells;
    // The grid size is computed from these bounds, so they come first. An extent of 20 metres with
    // 0.25 cells gives 80 columns.
    rcCalcBounds(verts.data(), static_cast<int>(verts.size() / 3), cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// Turns the polygons into the three Detour objects. Each one depends on the one before, and
// m_built is set only once all of them exist, so a half-made surface never counts as baked.
bool NavMeshSurface::createNavigation(const rcConfig& cfg, rcPolyMesh& pmesh, const rcPolyMeshDetail& dmesh,
                                      const std::string& name) {
    auto fail = [&](const char* step) {
        Log::Error("NavMeshSurface on {0}: bake failed at {1}", name, step);
        return false;
    };
    // The query filter rejects polygons without flags.
    for (int i = 0; i < pmesh.npolys; ++i) {
        // Recast leaves the flags at zero, so without this step no query would find the floor.
        if (pmesh.areas[i] == RC_WALKABLE_AREA) pmesh.flags[i] = kWalkableFlag;
    }
    dtNavMeshCreateParams params = navMeshParams(cfg, pmesh, dmesh, m_AgentHeight, m_AgentRadius, m_StepHeight);
    unsigned char* data = nullptr;
    int dataSize = 0;
    // Packs everything into one block that no longer refers to the Recast meshes.
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("navigation data");

    m_navMesh.reset(dtAllocNavMesh());
    // With this flag a successful init hands the block over to the mesh, which then frees it.
    // After a failure it is still ours, hence the dtFree.
    if (!m_navMesh || dtStatusFailed(m_navMesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        m_navMesh.reset();
        return fail("navigation mesh");
    }
    m_query.reset(dtAllocNavMeshQuery());
    if (!m_query || dtStatusFailed(m_query->init(m_navMesh.get(), kMaxQueryNodes))) {
        release();
        return fail("query");
    }
    m_crowd.reset(dtAllocCrowd());
    // The middle argument is the largest agent radius the crowd should expect. A radius of 0.75
    // gives 3, while 0.3 would give 1.2 and is raised to 2. The crowd takes at least one agent;
    // once it is full, NavMeshAgent's join logs a warning and fails.
    if (!m_crowd || !m_crowd->init(std::max(m_MaxAgents, 1), std::max(m_AgentRadius * 4.f, 2.f), m_navMesh.get())) {
        release();
        return fail("crowd");
    }
    // Avoidance quality: the medium preset of the Detour samples, enough for small crowds.
    dtObstacleAvoidanceParams avoid = *m_crowd->getObstacleAvoidanceParams(0);
    // Slot 0 is the one changed because agents ask for avoidance type 0 in their crowd parameters.
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    m_crowd->setObstacleAvoidanceParams(0, &avoid);
    m_polygonCount = pmesh.npolys;
    m_built = true;
    return true;
}
#else
// Reduces the geometry to one rectangle at the height of the highest walkable point. It spans all
// walkable triangles, gaps between them included, and the solid boxes are not consulted.
bool NavMeshSurface::bake(const std::vector<float>& verts, const std::vector<int>& tris, const std::vector<SolidBox>&,
                          const std::string& name) {
    // The bounds of the up-facing triangles no steeper than the slope limit, less the agent's radius.
    const float minUp = std::cos(glm::radians(m_MaxSlope));
    glm::vec3 lo(1e30f), hi(-1e30f);
    int walkable = 0;
    auto at = [&](int v) { return glm::vec3(verts[v * 3], verts[v * 3 + 1], verts[v * 3 + 2]); };
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        glm::vec3 a = at(tris[t]), b = at(tris[t + 1]), c = at(tris[t + 2]);
        glm::vec3 n = glm::cross(b - a, c - a);
        // A triangle without area has no direction and would break the normalize, so it is tested
        // first. At a limit of 45 degrees minUp is about 0.707: a normal with y 0.8 passes, one
        // with 0.6 does not, and walls and undersides drop out the same way.
        if (glm::length(n) < 1e-8f || glm::normalize(n).y < minUp) continue;
        lo = glm::min(lo, glm::min(a, glm::min(b, c)));
        hi = glm::max(hi, glm::max(a, glm::max(b, c)));
        ++walkable;
    }
    glm::vec3 shrink(m_AgentRadius, 0.f, m_AgentRadius);
    // Once a radius is taken off both sides something must remain. With radius 0.5 a floor from -5
    // to 5 leaves -4.5 to 4.5, while a strip 1 wide is refused.
    if (walkable == 0 || hi.x - lo.x <= 2.f * m_AgentRadius || hi.z - lo.z <= 2.f * m_AgentRadius) {
        Log::Warning("NavMeshSurface on {0}: no walkable ground to walk on", name);
        return false;
    }
    m_walkMin = lo + shrink;
    m_walkMax = hi - shrink;
    m_polygonCount = walkable;
    m_built = true;
    return true;
}
#endif

#if TT_HAVE_DETOUR
// Finds the nearest point of the baked mesh within searchRadius sideways and kSampleHeight up or
// down. On false, onMesh is left as it was.
bool NavMeshSurface::SamplePosition(const glm::vec3& position, glm::vec3& onMesh, float searchRadius) const {
    if (!m_query) return false;
    const float extents[3] = {searchRadius, kSampleHeight, searchRadius};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    float nearest[3];
    // A search that finds nothing still reports success, so the empty reference has to be checked
    // as well.
    if (dtStatusFailed(m_query->findNearestPoly(&position.x, extents, &filter, &ref, nearest)) || ref == 0)
        return false;
    // Detour picks among polygons whose bounds touch the box; the point itself may lie beyond.
    if (dtVdist2D(&position.x, nearest) > searchRadius + 1e-3f) return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

// Walking distance between the mesh points nearest to both ends, or -1 when there is no complete
// path. Callers must test for the negative value before comparing lengths.
float NavMeshSurface::PathLength(const glm::vec3& from, const glm::vec3& to) const {
    if (!m_query) return -1.f;
    const float extents[3] = {2.f, kSampleHeight, 2.f};
    dtQueryFilter filter;
    dtPolyRef start = 0, end = 0;
    float s[3], e[3];
    m_query->findNearestPoly(&from.x, extents, &filter, &start, s);
    m_query->findNearestPoly(&to.x, extents, &filter, &end, e);
    if (!start || !end) return -1.f;
    // Limits both the polygons of the route and its corner points. A route too long for it is cut
    // off, ends short of the goal and so comes out as -1.
    constexpr int kMaxPolys = 256;
    dtPolyRef path[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(m_query->findPath(start, end, s, e, &filter, path, &count, kMaxPolys)) || count == 0) return -1.f;
    float straight[kMaxPolys * 3];
    int points = 0;
    // The polygon list is only a corridor; this pulls the shortest line of corners through it, and
    // the sum below measures that line.
    m_query->findStraightPath(s, e, path, count, straight, nullptr, nullptr, &points, kMaxPolys);
    float length = 0.f;
    for (int i = 1; i < points; ++i) length += dtVdist(&straight[(i - 1) * 3], &straight[i * 3]);
    // A partial path ends short of the goal: report it as no path.
    if (points > 0 && dtVdist2D(&straight[(points - 1) * 3], e) > 0.01f) return -1.f;
    return length;
}
#else
bool NavMeshSurface::SamplePosition(const glm::vec3& position, glm::vec3& onMesh, float searchRadius) const {
    if (!m_built) return false;
    // The walkable ground is its top: the point straight below or above, pulled inside the bounds.
    glm::vec3 inside(std::clamp(position.x, m_walkMin.x, m_walkMax.x), m_walkMax.y,
                     std::clamp(position.z, m_walkMin.z, m_walkMax.z));
    // Measured on the ground plane only. With the edge at 9.5, a point at x 12 is pulled in by 2.5
    // and accepted only if searchRadius allows that. The agents pass a huge radius when they step,
    // so there only the height check can refuse.
    if (glm::distance(glm::vec2(position.x, position.z), glm::vec2(inside.x, inside.z)) > searchRadius + 1e-3f) return false;
    if (std::abs(position.y - inside.y) > kSampleHeight) return false;
    onMesh = inside;
    return true;
}

// The rectangle is flat and convex, so the straight line between the two sampled points is the
// shortest walk.
float NavMeshSurface::PathLength(const glm::vec3& from, const glm::vec3& to) const {
    glm::vec3 s, e;
    if (!SamplePosition(from, s) || !SamplePosition(to, e)) return -1.f;
    return glm::distance(s, e);
}
#endif

}  // namespace engine

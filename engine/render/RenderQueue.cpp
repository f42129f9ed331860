/*
 * Turns the enabled cameras and mesh renderers into one view per camera, holding instanced
 * batches, shadow blobs and sorted billboards. Build() first gathers each renderer's matrices,
 * bounds and shadow once, then each camera culls, sorts and batches from that shared data.
 * m_entries and m_scratch are filled in step, so one index serves both, while m_items is refilled
 * for each camera. The views keep raw pointers to cameras, meshes, materials and the caller's
 * billboards, which must outlive their use.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <array>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Planes of the view volume (normal pointing inwards, w = distance) from a view-projection.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    // glm indexes columns first, so these gather the four rows of the matrix.
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A clip-space point is inside when x, y and z each lie between -w and w. For x >= -w that
    // means dot(r3 + r0, point) >= 0, and the other five planes follow likewise. The r3 + r2 plane
    // fits OpenGL's depth range of -w to w.
    std::array<glm::vec4, 6> p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // With a unit normal the plane equation gives a real distance, which sphereVisible() compares
    // with a radius.
    for (auto& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

bool sphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
    // Rejects only a sphere wholly behind one plane. One just outside a corner of the volume may
    // still pass, which costs a draw but loses nothing visible.
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

bool inScene(const Component* c, const Scene* scene) {
    const Node* n = c->GetNode();
    // A null scene accepts nodes of any scene.
    return n && n->ActiveInHierarchy() && (!scene || n->GetScene() == scene);
}

MeshInstanceData instanceOf(const glm::mat4& model) {
    MeshInstanceData inst;
    inst.model = model;
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a scale of
    // (2, 1, 1) multiplies a normal's x by 0.5. The result is not unit length in general.
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    inst.normal0 = glm::vec4(normal[0], 0.f);
    inst.normal1 = glm::vec4(normal[1], 0.f);
    inst.normal2 = glm::vec4(normal[2], 0.f);
    return inst;
}

// The blob under a shadow caster near the ground; false when it casts none (or too faint to see).
bool shadowUnder(const MeshRenderer& r, const Bounds& wb, float groundHeight, float shadowStrength, ShadowBlob& shadow) {
    glm::vec3 size = wb.Size();
    float height = wb.min.y - groundHeight;
    // Nearly flat objects cast nothing, and a caster may sink into the ground by up to 5% of its
    // height: 0.1 for one 2 units tall.
    if (!(r.m_CastShadows && size.y > 0.02f && height > -0.05f * size.y)) return false;
    // Blobs fade and widen as the object rises off the ground.
    float footprint = std::max(size.x, size.z);
    // With a footprint of 1 the blob fades out over 3 units: at height 1.5 fade is 0.5 and grow is
    // 1.125.
    float fade = std::clamp(1.f - std::max(0.f, height) / (1.f + 2.f * footprint), 0.f, 1.f);
    float grow = 1.f + 0.25f * (1.f - fade);
    shadow.center = {wb.Center().x, groundHeight, wb.Center().z};
    shadow.size = glm::vec2(size.x, size.z) * (1.15f * r.m_ShadowScale * grow);
    shadow.alpha = shadowStrength * fade;
    return fade > 0.01f;
}

// The camera's billboards, back to front along its view direction.
void addBillboards(const WorldDrawList& world, CameraView& view) {
    for (const Billboard& b : world.billboards)
        if (view.camera->DrawsLayer(b.layer)) view.billboards.push_back(&b);
    glm::vec3 fwd = view.camera->GetNode()->Forward();
    glm::vec3 eye = view.position;
    // The farther billboard along the view direction comes first; equal depths keep their order in
    // the world list.
    std::stable_sort(view.billboards.begin(), view.billboards.end(), [&](const Billboard* a, const Billboard* b) {
        return glm::dot(a->position - eye, fwd) > glm::dot(b->position - eye, fwd);
    });
}

}  // namespace

const Material* RenderQueue::DefaultMaterial() {
    // One shared object, so all slots without a material have the same pointer and can batch
    // together.
    static const Material fallback;
    return &fallback;
}

void RenderQueue::Build(const Scene* scene, float groundHeight, float shadowStrength, const WorldDrawList& world) {
    m_views.clear();
    std::vector<const Camera*> cameras;
    for (const Camera* c : Camera::Enabled())
        if (inScene(c, scene)) cameras.push_back(c);
    // Lower m_Depth comes first, and cameras with equal depth keep the order of the enabled list.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->m_Depth < b->m_Depth; });
    if (cameras.empty()) return;
    collectRenderers(scene, groundHeight, shadowStrength);
    for (const Camera* cam : cameras) m_views.push_back(viewOf(*cam, world));
}

void RenderQueue::collectRenderers(const Scene* scene, float groundHeight, float shadowStrength) {
    m_entries.clear();
    m_scratch.clear();
    for (const MeshRenderer* r : MeshRenderer::Enabled()) {
        const Mesh* mesh = r->SharedMesh();
        // Asking for the indices also generates a loaded mesh whose geometry is still pending. The
        // skip comes before either push, which keeps m_scratch and m_entries aligned.
        if (!mesh || mesh->Indices().empty() || !inScene(r, scene)) continue;
        const Node* n = r->GetNode();
        m_scratch.push_back(instanceOf(n->LocalToWorld()));
        Bounds wb = r->WorldBounds();
        // Half the diagonal of the world box is the radius of the sphere around it: a box of (2,
        // 2, 1) has a diagonal of 3 and a radius of 1.5.
        Entry e{r, n->Layer(), wb.Center(), glm::length(wb.Size()) * 0.5f, false, {}};
        e.hasShadow = shadowUnder(*r, wb, groundHeight, shadowStrength, e.shadow);
        m_entries.push_back(e);
    }
}

CameraView RenderQueue::viewOf(const Camera& cam, const WorldDrawList& world) {
    CameraView view;
    view.camera = &cam;
    view.view = cam.ViewMatrix();
    view.projection = cam.ProjectionMatrix();
    view.position = cam.GetNode()->Position();
    // Batching reads the m_items that this call fills, so the order matters.
    queueVisible(view);
    batchQueued(view);
    addBillboards(world, view);
    return view;
}

void RenderQueue::queueVisible(CameraView& view) {
    const Camera& cam = *view.camera;
    auto planes = frustumPlanes(view.projection * view.view);
    m_items.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& e = m_entries[i];
        if (!cam.DrawsLayer(e.layer)) continue;
        // Added before the frustum test, because a blob on the ground can be in view while its
        // caster is not.
        if (e.hasShadow) view.shadows.push_back(e.shadow);
        if (!sphereVisible(planes, e.center, e.radius)) continue;
        const Mesh* mesh = e.renderer->SharedMesh();
        // At least 1, so that slots - 1 cannot wrap around when there are no materials; slot 0
        // then yields null and the default is used.
        std::size_t slots = std::max<std::size_t>(1, e.renderer->MaterialCount());
        for (std::size_t s = 0; s < mesh->SubMeshCount(); ++s) {
            if (mesh->SubMeshes()[s].indexCount == 0) continue;
            // A renderer with fewer materials than submeshes reuses its last one.
            const Material* m = e.renderer->DrawnMaterial(std::min(s, slots - 1));
            if (!m) m = DefaultMaterial();
            m_items.push_back({m->SortId(), reinterpret_cast<std::uintptr_t>(mesh), static_cast<std::uint32_t>(s), m, mesh,
                               static_cast<std::uint32_t>(i)});
        }
    }
}

void RenderQueue::batchQueued(CameraView& view) {
    // Opaque work sorted by material, then mesh: equal neighbours become one instanced draw.
    std::sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        // Mesh addresses have no meaningful order but bring equal meshes together. The final
        // comparison by instance settles ties, so the result does not depend on std::sort being
        // stable.
        if (a.key1 != b.key1) return a.key1 < b.key1;
        if (a.key2 != b.key2) return a.key2 < b.key2;
        if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
        return a.instance < b.instance;
    });
    view.instances.reserve(m_items.size());
    for (const Item& it : m_items) {
        if (view.batches.empty() || view.batches.back().material != it.material || view.batches.back().mesh != it.mesh ||
            view.batches.back().subMesh != it.subMesh) {
            // A batch starts at the current end of the instance list with a count of 0, raised
            // below for each item. Items A, A, B give batches of first 0, count 2 and first 2,
            // count 1.
            view.batches.push_back({it.mesh, it.subMesh, it.material, static_cast<std::uint32_t>(view.instances.size()), 0});
        }
        view.instances.push_back(m_scratch[it.instance]);
        view.batches.back().instanceCount += 1;
    }
}

}  // namespace engine

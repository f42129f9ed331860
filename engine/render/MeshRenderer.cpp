/*
 * Holds two per-slot lists, the shared material pointers and the renderer's own copies, and
 * resolves a slot to its copy when one exists and to the shared pointer otherwise. Copies are made
 * lazily by GetMaterial() and dropped when a slot is reassigned, the whole list is replaced or the
 * component is loaded, so pointers it returned die at those points. Enabling and disabling add and
 * remove the component in one static list, which the render queue walks.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

TT_REGISTER_COMPONENT(MeshRenderer)

namespace {
std::vector<MeshRenderer*>& registry() {
    static std::vector<MeshRenderer*> list;
    return list;
}
}  // namespace

MeshRenderer::~MeshRenderer() {
    // A renderer destroyed while still enabled would otherwise leave a dangling pointer in the
    // list.
    if (m_registered) std::erase(registry(), this);
}

const std::vector<MeshRenderer*>& MeshRenderer::Enabled() { return registry(); }

void MeshRenderer::OnEnable() {
    if (!m_registered) registry().push_back(this);
    m_registered = true;
}

void MeshRenderer::OnDisable() {
    if (m_registered) std::erase(registry(), this);
    m_registered = false;
}

const Material* MeshRenderer::SharedMaterial(std::size_t slot) const {
    return slot < m_Materials.size() ? m_Materials[slot] : nullptr;
}

void MeshRenderer::SetSharedMaterial(const Material* material, std::size_t slot) {
    // Slots skipped by the growth become null: setting slot 2 on an empty list gives three slots,
    // with 0 and 1 null.
    if (slot >= m_Materials.size()) m_Materials.resize(slot + 1, nullptr);
    m_Materials[slot] = material;
    if (slot < m_instances.size()) m_instances[slot].reset();
}

void MeshRenderer::SetSharedMaterials(std::vector<const Material*> materials) {
    m_Materials = std::move(materials);
    m_instances.clear();
}

Material* MeshRenderer::GetMaterial(std::size_t slot) {
    if (slot >= m_Materials.size()) return nullptr;
    // Growing moves the owning pointers but not the materials, so instances handed out earlier
    // stay valid.
    if (m_instances.size() < m_Materials.size()) m_instances.resize(m_Materials.size());
    if (!m_instances[slot]) {
        if (m_Materials[slot]) m_instances[slot] = m_Materials[slot]->Clone();
        else m_instances[slot] = std::make_unique<Material>();
    }
    return m_instances[slot].get();
}

std::vector<Material*> MeshRenderer::GetMaterials() {
    std::vector<Material*> out;
    for (std::size_t i = 0; i < m_Materials.size(); ++i) out.push_back(GetMaterial(i));
    return out;
}

bool MeshRenderer::HasMaterialInstance(std::size_t slot) const {
    return slot < m_instances.size() && m_instances[slot] != nullptr;
}

const Material* MeshRenderer::DrawnMaterial(std::size_t slot) const {
    if (slot < m_instances.size() && m_instances[slot]) return m_instances[slot].get();
    return SharedMaterial(slot);
}

Bounds MeshRenderer::WorldBounds() const {
    Bounds out;
    if (!m_Mesh || !GetNode() || m_Mesh->GetBounds().Empty()) return out;
    const Bounds& b = m_Mesh->GetBounds();
    const glm::mat4& m = GetNode()->LocalToWorld();
    // Bits 0, 1 and 2 of i pick max over min for x, y and z, so i = 5 is (max, min, max). All
    // eight corners are needed because rotation can make any of them the extreme.
    for (int i = 0; i < 8; ++i) {
        glm::vec3 corner((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z);
        out.Encapsulate(glm::vec3(m * glm::vec4(corner, 1.f)));
    }
    return out;
}

void MeshRenderer::Serialize(Archive& a) {
    a("m_Mesh", m_Mesh);
    a("m_Materials", m_Materials);
    a("m_CastShadows", m_CastShadows);
    a("m_ShadowScale", m_ShadowScale);
    if (a.IsLoading()) m_instances.clear();
}

}  // namespace engine

#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh;
class Material;

// Draws a mesh with one material per submesh. Materials are shared assets until code asks
// for the renderer's own instance with GetMaterial(); writing to that instance leaves the
// shared material (and every other renderer using it) alone.
class MeshRenderer : public Component {
    TT_TYPE(MeshRenderer)
public:
    MeshRenderer() = default;
    ~MeshRenderer() override;

    const Mesh* SharedMesh() const { return m_Mesh; }
    void SetSharedMesh(const Mesh* mesh) { m_Mesh = mesh; }

    // The authored (shared) material of a slot; null when the slot does not exist.
    const Material* SharedMaterial(std::size_t slot = 0) const;
    const std::vector<const Material*>& SharedMaterials() const { return m_Materials; }
    // Assigning a material drops the slot's instance: the renderer shows `material` itself.
    void SetSharedMaterial(const Material* material, std::size_t slot = 0);
    void SetSharedMaterials(std::vector<const Material*> materials);
    void SetMaterial(const Material* material, std::size_t slot = 0) { SetSharedMaterial(material, slot); }
    void SetMaterials(std::vector<const Material*> materials) { SetSharedMaterials(std::move(materials)); }

    // This renderer's own copy of a slot's material, made on first call (null: no such slot).
    Material* GetMaterial(std::size_t slot = 0);
    std::vector<Material*> GetMaterials();
    bool HasMaterialInstance(std::size_t slot = 0) const;
    // What the slot draws with: the instance if one was made, else the shared material.
    const Material* DrawnMaterial(std::size_t slot = 0) const;
    std::size_t MaterialCount() const { return m_Materials.size(); }

    // A soft blob shadow on the ground below the mesh.
    bool m_CastShadows = true;
    // Blob diameter relative to the mesh's footprint.
    float m_ShadowScale = 1.f;

    // Bounds of the mesh transformed to world space (empty without a mesh).
    Bounds WorldBounds() const;

    // Every enabled renderer on an active node, in enable order.
    static const std::vector<MeshRenderer*>& Enabled();

    void Serialize(Archive& archive) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    const Mesh* m_Mesh = nullptr;
    std::vector<const Material*> m_Materials;
    std::vector<std::unique_ptr<Material>> m_instances;  // parallel to m_Materials, null = shared
    bool m_registered = false;
};

}  // namespace engine

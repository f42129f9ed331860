#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/render/WorldDrawList.h"

namespace engine {

class Camera;
class Mesh;
class Material;
class MeshRenderer;
class Scene;

// Per-instance data of an instanced mesh draw.
struct MeshInstanceData {
    glm::mat4 model{1.f};
    glm::vec4 normal0{1, 0, 0, 0}, normal1{0, 1, 0, 0}, normal2{0, 0, 1, 0};  // inverse-transpose columns
};

// One instanced draw: `instanceCount` copies of a submesh with one material.
struct MeshBatch {
    const Mesh* mesh = nullptr;
    std::uint32_t subMesh = 0;
    const Material* material = nullptr;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

// A soft dark disc on the ground under a shadow caster.
struct ShadowBlob {
    glm::vec3 center{0.f};
    glm::vec2 size{1.f};  // full extents along x and z
    float alpha = 0.f;
};

// What one camera draws this frame, already culled, sorted and batched.
struct CameraView {
    const Camera* camera = nullptr;
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::vec3 position{0.f};
    std::vector<MeshInstanceData> instances;
    std::vector<MeshBatch> batches;
    std::vector<ShadowBlob> shadows;
    std::vector<const Billboard*> billboards;  // back to front
};

// The CPU half of the renderer: collects enabled cameras and renderers of a scene, culls by
// layer and view, sorts opaque work by material then mesh and merges equal pairs into
// instanced batches. Works without any GPU, so it is tested headless.
class RenderQueue {
public:
    void Build(const Scene* scene, float groundHeight, float shadowStrength, const WorldDrawList& world);
    void Clear() { m_views.clear(); }
    const std::vector<CameraView>& Views() const { return m_views; }
    // Material for renderers that have none.
    static const Material* DefaultMaterial();

private:
    // Per-renderer data shared by every camera: transform, world bounds and shadow.
    struct Entry {
        const MeshRenderer* renderer;
        int layer;
        glm::vec3 center;
        float radius;
        bool hasShadow;
        ShadowBlob shadow;
    };
    struct Item {
        std::uint64_t key1;
        std::uintptr_t key2;
        std::uint32_t subMesh;
        const Material* material;
        const Mesh* mesh;
        std::uint32_t instance;
    };
    // The steps of Build: what every camera shares, then each camera's culled, sorted and batched view.
    void collectRenderers(const Scene* scene, float groundHeight, float shadowStrength);
    CameraView viewOf(const Camera& camera, const WorldDrawList& world);
    void queueVisible(CameraView& view);
    void batchQueued(CameraView& view);

    std::vector<CameraView> m_views;
    std::vector<Entry> m_entries;
    std::vector<Item> m_items;
    std::vector<MeshInstanceData> m_scratch;
};

}  // namespace engine

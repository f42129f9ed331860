/*
 * Checks the draw lists the render system builds from a scene, without a graphics context. Tests
 * place renderers with add(), call BuildFrame() and then read the queue: one view per camera, each
 * with its batches, instances and blob shadows. The statistics are filled in by the same call, so
 * batching, culling, camera order and shadows can be tested headless.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

struct QueueFixture : ::testing::Test {
    // Members initialise in declaration order: the systems need the runtime, and the render system
    // needs the platform, so these three must stay in this sequence.
    Runtime runtime;
    HeadlessPlatform* platform = runtime.AddSystem<HeadlessPlatform>(glm::ivec2{540, 960});
    RenderSystem* render = runtime.AddSystem<RenderSystem>(platform);
    Camera* cam = nullptr;
    Mesh box{MeshParams{.primitive = MeshPrimitive::Box}};
    Mesh ball{MeshParams{.primitive = MeshPrimitive::Sphere}};
    Material mats[3];

    void SetUp() override {
        Node* n = runtime.GetScene().CreateNode("Main Camera");
        n->SetPosition({0, 30, -30});
        n->LookAt({0, 0, 0});
        cam = n->AddComponent<Camera>();
    }
    MeshRenderer* add(const Mesh* mesh, const Material* mat, glm::vec3 pos, int layer = 0) {
        Node* n = runtime.GetScene().CreateNode("Thing");
        n->SetPosition(pos);
        n->SetLayer(layer);
        auto* r = n->AddComponent<MeshRenderer>();
        r->SetSharedMesh(mesh);
        r->SetSharedMaterial(mat);
        return r;
    }
};

TEST_F(QueueFixture, EqualMaterialAndMeshPairsBecomeOneInstancedBatch) {
    // The mesh follows i % 2 and the material i % 3, so each of the 6 pairs comes up once in every
    // 6 steps, 300 / 6 = 50 times. Positions form a grid with x from -10 to 9 and z from -7 to 7,
    // all in view.
    for (int i = 0; i < 300; ++i) add(i % 2 ? &box : &ball, &mats[i % 3], {(i % 20) - 10.f, 0.5f, (i / 20) - 7.f});
    render->BuildFrame();
    ASSERT_EQ(render->Queue().Views().size(), 1u);
    const CameraView& v = render->Queue().Views()[0];
    EXPECT_EQ(v.batches.size(), 6u);  // 3 materials x 2 meshes
    EXPECT_EQ(v.instances.size(), 300u);
    std::uint32_t covered = 0;
    for (std::size_t i = 0; i < v.batches.size(); ++i) {
        const MeshBatch& b = v.batches[i];
        // Batches must tile the instance array without gaps or overlaps, starting at 0, 50, 100
        // and so on.
        EXPECT_EQ(b.firstInstance, covered);
        covered += b.instanceCount;
        EXPECT_EQ(b.instanceCount, 50u);
        if (i > 0) {
            // Equal ids are allowed, since each material has two neighbouring batches, one per
            // mesh.
            EXPECT_LE(v.batches[i - 1].material->SortId(), b.material->SortId()) << "sorted by material";
        }
    }
    EXPECT_EQ(render->Stats().meshDrawCalls, 6);
    EXPECT_EQ(render->Stats().shadowCount, 300);
}

TEST_F(QueueFixture, AMaterialInstanceSplitsItsRendererOffTheSharedBatch) {
    add(&box, &mats[0], {0, 0, 0});
    MeshRenderer* painted = add(&box, &mats[0], {1, 0, 0});
    add(&box, &mats[0], {2, 0, 0});
    // GetMaterial() gives the renderer a material of its own, so mats[0] and the boxes on either
    // side are unaffected and still share a batch.
    painted->GetMaterial()->SetFloat(Material::kSaturation, 1.f);
    render->BuildFrame();
    const CameraView& v = render->Queue().Views()[0];
    ASSERT_EQ(v.batches.size(), 2u);
    for (const MeshBatch& b : v.batches) {
        if (b.material == &mats[0]) {
            EXPECT_EQ(b.instanceCount, 2u);
        } else {
            EXPECT_EQ(b.material, painted->DrawnMaterial());
        }
    }
}

TEST_F(QueueFixture, CullingMaskLayersDisabledRenderersAndTheViewDecideWhatIsDrawn) {
    // Every renderer here has a different pair of mesh and material, so one that slipped through
    // would add a second batch instead of hiding in the expected one.
    add(&box, &mats[0], {0, 0, 0}, 0);
    add(&box, &mats[1], {0, 0, 0}, 5);
    // The camera at (0, 30, -30) looks towards +z and down, which puts z = -80 at its back.
    add(&box, &mats[2], {0, 0, -80});  // behind the camera
    MeshRenderer* off = add(&ball, &mats[0], {0, 0, 0});
    off->SetEnabled(false);
    MeshRenderer* inactive = add(&ball, &mats[1], {0, 0, 0});
    inactive->GetNode()->SetActive(false);
    add(nullptr, &mats[0], {0, 0, 0});  // nothing to draw

    cam->m_CullingMask = ~(1u << 5);
    render->BuildFrame();
    const CameraView& v = render->Queue().Views()[0];
    ASSERT_EQ(v.batches.size(), 1u);
    EXPECT_EQ(v.batches[0].material, &mats[0]);
    EXPECT_EQ(v.batches[0].mesh, &box);
    EXPECT_EQ(v.batches[0].instanceCount, 1u);
}

TEST_F(QueueFixture, CamerasDrawInDepthOrderAndEachGetsItsOwnView) {
    Node* overlay = runtime.GetScene().CreateNode("Overlay Camera");
    Camera* second = overlay->AddComponent<Camera>();
    // Created after the main camera, yet its lower depth must put it first.
    second->m_Depth = -1.f;
    second->m_CullingMask = 1u << 3;
    add(&box, &mats[0], {0, 0, 0}, 3);
    render->BuildFrame();
    ASSERT_EQ(render->Queue().Views().size(), 2u);
    EXPECT_EQ(render->Queue().Views()[0].camera, second);
    EXPECT_EQ(render->Queue().Views()[1].camera, cam);
}

TEST_F(QueueFixture, BlobShadowsLieOnTheGroundAndFadeWithHeight) {
    MeshRenderer* low = add(&box, &mats[0], {-3, 0.5f, 0});
    add(&box, &mats[0], {3, 2.5f, 0});
    MeshRenderer* none = add(&box, &mats[0], {0, 0.5f, 3});
    none->m_CastShadows = false;
    render->BuildFrame();
    const auto& shadows = render->Queue().Views()[0].shadows;
    ASSERT_EQ(shadows.size(), 2u);
    // The order of the shadows is not assumed; the sign of x tells the low box at -3 from the high
    // one at 3.
    const ShadowBlob& a = shadows[0].center.x < 0 ? shadows[0] : shadows[1];
    const ShadowBlob& b = shadows[0].center.x < 0 ? shadows[1] : shadows[0];
    EXPECT_FLOAT_EQ(a.center.y, 0.f);
    EXPECT_FLOAT_EQ(b.center.y, 0.f);
    EXPECT_GT(a.alpha, b.alpha);
    EXPECT_GE(b.size.x, a.size.x);
    EXPECT_GE(a.size.x, low->WorldBounds().Size().x);
}

TEST_F(QueueFixture, HeadlessRenderDrawsNothingButMeshesStillLoad) {
    add(&box, &mats[0], {0, 0, 0});
    EXPECT_FALSE(render->HasGraphics());
    runtime.RunFrames(3);
    EXPECT_EQ(render->Stats().drawCalls, 0);
    EXPECT_TRUE(render->ReadPixels().Empty());
    // A box has six faces of two triangles each.
    EXPECT_EQ(box.TriangleCount(), 12u);
}

}  // namespace

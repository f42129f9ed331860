/*
 * Covers how materials are shared, copied, edited by property name and loaded from JSON. A
 * renderer draws its shared material until GetMaterial gives it a private copy, which it then
 * draws instead. The content test writes small asset files to a temporary folder and loads them
 * through the process-wide asset database.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

struct TwoRenderers : ::testing::Test {
    Runtime runtime;
    Material shared;
    MeshRenderer* a = nullptr;
    MeshRenderer* b = nullptr;
    void SetUp() override {
        // Set before any instance exists, so an instance made later has to carry this value over.
        shared.SetFloat(Material::kSaturation, 0.3f);
        for (MeshRenderer** r : {&a, &b}) {
            *r = runtime.GetScene().CreateNode("Car")->AddComponent<MeshRenderer>();
            (*r)->SetSharedMaterial(&shared);
        }
    }
};

TEST_F(TwoRenderers, WritingTheInstanceLeavesTheSharedMaterialAndOtherRenderersAlone) {
    // The first call creates the renderer's own copy; the later call at the end of the test must
    // return the same object.
    Material* own = a->GetMaterial();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(own, &shared);
    EXPECT_FLOAT_EQ(own->GetFloat(Material::kSaturation), 0.3f);  // starts as a copy
    own->SetFloat(Material::kSaturation, 1.f);
    own->SetColor(Material::kColor, {1, 0, 0, 1});

    EXPECT_FLOAT_EQ(shared.GetFloat(Material::kSaturation), 0.3f);
    // White is the colour of a material nobody has set, so the write to the copy did not reach the
    // shared one.
    EXPECT_EQ(shared.GetColor(Material::kColor), glm::vec4(1.f));
    EXPECT_EQ(a->SharedMaterial(), &shared);
    EXPECT_EQ(a->DrawnMaterial(), own);
    EXPECT_EQ(b->DrawnMaterial(), &shared);
    EXPECT_EQ(own->Original(), &shared);
    EXPECT_EQ(a->GetMaterial(), own) << "one instance per renderer slot";
}

TEST_F(TwoRenderers, AssigningAMaterialDropsTheInstance) {
    a->GetMaterial()->SetFloat(Material::kBrightness, 0.5f);
    Material other;
    a->SetMaterial(&other);
    // This has to be asked before the GetMaterial call below, which creates a new instance.
    EXPECT_FALSE(a->HasMaterialInstance());
    EXPECT_EQ(a->DrawnMaterial(), &other);
    EXPECT_FLOAT_EQ(a->GetMaterial()->GetFloat(Material::kBrightness), 1.f);  // fresh copy of `other`
}

TEST(Material, InstancesOfInstancesRememberTheAuthoredOriginal) {
    Material base;
    auto first = base.Clone();
    auto second = first->Clone();
    // The link skips the intermediate clone: second was copied from first, yet it names base.
    EXPECT_EQ(second->Original(), &base);
    EXPECT_NE(first->SortId(), base.SortId());
}

TEST(Material, PropertiesAreNamedAndAbsentOnesReadAsZero) {
    Material m;
    EXPECT_TRUE(m.HasFloat("_Saturation"));
    EXPECT_TRUE(m.HasTexture("_AlbedoMap"));
    EXPECT_FALSE(m.HasFloat("_Wobble"));
    EXPECT_EQ(m.GetFloat("_Wobble"), 0.f);
    Texture t;
    auto v = m.Version();
    m.SetTexture("_AlbedoMap", &t);
    // Writing an unknown name adds the property, so the read that gave 0 above gives 2 afterwards.
    m.SetFloat("_Wobble", 2.f);
    EXPECT_EQ(m.GetTexture("_AlbedoMap"), &t);
    EXPECT_EQ(m.GetFloat("_Wobble"), 2.f);
    EXPECT_GT(m.Version(), v);
}

// Content: a material naming a texture and a mesh made of parts load through the database.
TEST(RenderContent, MaterialTextureAndMeshLoadFromJson) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("tt_render_content_" + std::to_string(::getpid()));
    fs::create_directories(root / "looks");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it.
    std::ofstream(root / "looks/dots.json") << R"({"type":"Texture","pattern":"dots","color":"#ff0000","color2":"#ffffff","size":[16,16],"count":2})";
    std::ofstream(root / "looks/paint.json") << R"({"type":"Material","_Color":[0.5,0.6,0.7,1],"_Saturation":0.25,"_AlbedoMap":"looks/dots.json"})";
    std::ofstream(root / "looks/car.json")
        << R"({"type":"Mesh","parts":[{"primitive":"roundedBox","size":[2,1,4]},{"primitive":"cylinder","radius":0.4,"height":0.3,"rotation":[0,0,90],"offset":[1,-0.5,1.5],"submesh":1}]})";
    AssetDatabase& db = AssetDatabase::Instance();
    db.SetRoot(root);
    ContentReport report;
    auto* mat = db.Load<Material>("looks/paint.json", report);
    auto* mesh = db.Load<Mesh>("looks/car.json", report);
    ASSERT_TRUE(report.Empty());
    ASSERT_NE(mat, nullptr);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FLOAT_EQ(mat->GetFloat(Material::kSaturation), 0.25f);
    EXPECT_EQ(mat->GetColor(Material::kColor), glm::vec4(0.5f, 0.6f, 0.7f, 1));
    const Texture* tex = mat->GetTexture(Material::kAlbedoMap);
    ASSERT_NE(tex, nullptr);
    // Loading the same path again returns the object the material already refers to, so a texture
    // is shared rather than duplicated.
    EXPECT_EQ(tex, db.Load<Texture>("looks/dots.json", report));
    EXPECT_EQ(tex->GetBitmap().width, 16);
    // Two dots across 16 pixels make cells 8 pixels wide, which puts the first centre at (4, 4).
    EXPECT_EQ(tex->GetBitmap().At(4, 4), glm::u8vec4(255, 0, 0, 255));   // dot centre
    EXPECT_EQ(tex->GetBitmap().At(0, 0), glm::u8vec4(255, 255, 255, 255));  // cell corner
    EXPECT_EQ(mesh->SubMeshCount(), 2u);
    // The quarter turn lays the wheel's axis along x, so its radius counts in y: -0.5 - 0.4 =
    // -0.9. The body alone reaches only -0.5.
    EXPECT_NEAR(mesh->GetBounds().min.y, -0.9f, 1e-3f);  // the wheel hangs below the body
    // The database outlives this test, so its root is reset before the folder goes away.
    db.SetRoot({});
    fs::remove_all(root);
}

}  // namespace

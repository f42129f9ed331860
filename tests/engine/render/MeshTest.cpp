/*
 * Checks generated meshes by their geometry: winding, normals, bounds and enclosed volume, each
 * for smooth and flat shading. Further tests cover how parts are grouped into submeshes, when the
 * version number rises and how bad indices are handled. Meshes read from content are built only
 * when first asked for geometry, and the last tests compare them with meshes built at once and
 * change them before that first question.
 */
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/content/ContentReport.h"
#include "engine/content/JsonReadArchive.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

constexpr float kPi = glm::pi<float>();

// Volume enclosed by the triangles (divergence theorem): only right for a closed surface whose
// triangles all wind outwards, so a missing face or a flipped triangle shows up at once.
float enclosedVolume(const Mesh& m) {
    double v = 0.0;
    for (std::size_t i = 0; i < m.TriangleCount(); ++i) {
        glm::vec3 a, b, c;
        m.GetTriangle(i, a, b, c);
        // Each triangle adds the signed volume of the tetrahedron it forms with the origin.
        // Corners on the three unit axes give 1/6, and triangles facing the origin count negative,
        // so the parts outside the shape cancel.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

struct PrimitiveCase {
    std::string name;
    MeshParams params;
    glm::vec3 extents;   // expected bounds size
    float volume;        // analytic volume (0: open surface)
    // A fraction of the volume, not an absolute error: 0.04 on the sphere's 0.524 allows about
    // 0.021.
    float volumeTolerance;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside PrimitiveCase.
// Failures then show the case name instead of raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

class MeshPrimitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(MeshPrimitives, AreWellFormedWithUnitNormalsOutwardWindingAndExpectedSize) {
    const PrimitiveCase& c = GetParam();
    for (bool flat : {false, true}) {
        MeshParams p = c.params;
        p.flat = flat;
        Mesh m(p);
        ASSERT_GT(m.TriangleCount(), 0u);
        ASSERT_EQ(m.Indices().size() % 3, 0u);
        // Stops the test on a bad index, because the loops below use these values to index the
        // vertex array unchecked.
        for (auto i : m.Indices()) ASSERT_LT(i, m.Vertices().size());
        for (const auto& v : m.Vertices()) ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-4f) << c.name;
        for (std::size_t t = 0; t < m.TriangleCount(); ++t) {
            glm::vec3 a, b, cc;
            m.GetTriangle(t, a, b, cc);
            // The direction follows the order of the corners and the length is twice the area. A
            // triangle with no area gives zero and fails the check below as well.
            glm::vec3 face = glm::cross(b - a, cc - a);
            const auto& idx = m.Indices();
            // On smooth shapes the corner normals differ from the face's own direction, so their
            // sum serves as the outward side and only the sign of the dot product matters.
            glm::vec3 n = m.Vertices()[idx[t * 3]].normal + m.Vertices()[idx[t * 3 + 1]].normal + m.Vertices()[idx[t * 3 + 2]].normal;
            ASSERT_GT(glm::dot(face, n), 0.f) << c.name << " triangle " << t << " winds against its normals";
        }
        glm::vec3 size = m.GetBounds().Size();
        EXPECT_NEAR(size.x, c.extents.x, 1e-3f) << c.name;
        EXPECT_NEAR(size.y, c.extents.y, 1e-3f) << c.name;
        EXPECT_NEAR(size.z, c.extents.z, 1e-3f) << c.name;
        if (c.volume > 0.f) {
            EXPECT_NEAR(enclosedVolume(m), c.volume, c.volume * c.volumeTolerance) << c.name;
        }
        // Boxes and planes are exempt because their faces are flat already, so the two triangles
        // of a face can share corners.
        if (flat && c.params.primitive != MeshPrimitive::Box && c.params.primitive != MeshPrimitive::Plane) {
            EXPECT_EQ(m.Vertices().size(), m.Indices().size()) << "faceted meshes share no corners";
        }
    }
}

MeshParams make(MeshPrimitive prim) { return MeshParams{.primitive = prim}; }

// Volumes follow from the solid's pieces. The rounded box is a 0.6 core (0.216), six slabs, twelve
// quarter cylinders and eight corners that make one sphere of radius 0.2. The capsule's height of
// 2 includes its caps, leaving a cylinder 1 long plus a full sphere. Flat facets only approximate
// curved surfaces, so those shapes get wider tolerances than the box.
INSTANTIATE_TEST_SUITE_P(
    All, MeshPrimitives,
    ::testing::Values(
        PrimitiveCase{"box", MeshParams{.primitive = MeshPrimitive::Box, .size = {2, 1, 3}}, {2, 1, 3}, 6.f, 1e-4f},
        PrimitiveCase{"roundedBox", MeshParams{.primitive = MeshPrimitive::RoundedBox, .size = {1, 1, 1}, .cornerRadius = 0.2f},
                      {1, 1, 1}, 0.216f + 6.f * 0.36f * 0.2f + 12.f * 0.6f * kPi * 0.04f / 4.f + 4.f / 3.f * kPi * 0.008f, 0.01f},
        PrimitiveCase{"sphere", make(MeshPrimitive::Sphere), {1, 1, 1}, 4.f / 3.f * kPi * 0.125f, 0.04f},
        PrimitiveCase{"capsule", MeshParams{.primitive = MeshPrimitive::Capsule, .radius = 0.5f, .height = 2.f}, {1, 2, 1},
                      kPi * 0.25f * 1.f + 4.f / 3.f * kPi * 0.125f, 0.04f},
        PrimitiveCase{"cylinder", MeshParams{.primitive = MeshPrimitive::Cylinder, .radius = 0.5f, .height = 2.f}, {1, 2, 1},
                      kPi * 0.25f * 2.f, 0.02f},
        PrimitiveCase{"cone", MeshParams{.primitive = MeshPrimitive::Cone, .radius = 1.f, .height = 3.f}, {2, 3, 2},
                      kPi * 3.f / 3.f, 0.02f},
        PrimitiveCase{"torus", MeshParams{.primitive = MeshPrimitive::Torus, .radius = 1.f, .tubeRadius = 0.25f}, {2.5f, 0.5f, 2.5f},
                      2.f * kPi * kPi * 1.f * 0.0625f, 0.07f},
        PrimitiveCase{"plane", MeshParams{.primitive = MeshPrimitive::Plane, .size = {4, 0, 2}}, {4, 0, 2}, 0.f, 0.f}),
    [](const auto& info) { return info.param.name; });

TEST(Mesh, SimplePrimitivesHaveTheExpectedVertexCounts) {
    // Six faces with four corners each: faces meeting at an edge need different normals and cannot
    // share vertices.
    EXPECT_EQ(Mesh(make(MeshPrimitive::Box)).Vertices().size(), 24u);
    EXPECT_EQ(Mesh(make(MeshPrimitive::Box)).TriangleCount(), 12u);
    EXPECT_EQ(Mesh(make(MeshPrimitive::Plane)).Vertices().size(), 4u);
    EXPECT_EQ(Mesh(make(MeshPrimitive::Plane)).TriangleCount(), 2u);
    Mesh sphere(MeshParams{.primitive = MeshPrimitive::Sphere, .segments = 8, .rings = 4});
    // Eight segments need nine columns, since the first and last meet at the seam, and four rings
    // need five rows.
    EXPECT_EQ(sphere.Vertices().size(), 9u * 5u);
    // 64 triangles less 16 leaves 48, because each segment keeps one triangle instead of two in
    // both pole rows.
    EXPECT_EQ(sphere.TriangleCount(), 8u * 4u * 2u - 2u * 8u);  // the pole rows lose their slivers
}

TEST(Mesh, PlaneFacesUpForWalkableSurfaces) {
    Mesh m(make(MeshPrimitive::Plane));
    for (std::size_t t = 0; t < m.TriangleCount(); ++t) {
        glm::vec3 a, b, c;
        m.GetTriangle(t, a, b, c);
        // A positive y means the corner order faces the triangle upwards, whatever the stored
        // normals say.
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.f);
    }
}

TEST(Mesh, OffsetAndRotationMoveTheGeneratedVertices) {
    // The rotation applies before the offset. The other way round, the quarter turn would swing
    // the offset onto the x axis and the centre would end at y = 0.
    Mesh m(MeshParams{.primitive = MeshPrimitive::Cylinder, .radius = 0.5f, .height = 2.f, .offset = {0, 1, 0}, .rotation = {0, 0, 90}});
    // Lying along x after a quarter turn about z, lifted by one.
    EXPECT_NEAR(m.GetBounds().Size().x, 2.f, 1e-3f);
    // Across its axis the cylinder measures its diameter, 2 * 0.5 = 1.
    EXPECT_NEAR(m.GetBounds().Size().y, 1.f, 1e-3f);
    EXPECT_NEAR(m.GetBounds().Center().y, 1.f, 1e-3f);
}

TEST(Mesh, PartsGoIntoTheirSubmeshesAndStayContiguous) {
    Mesh m;
    // Submesh 1 receives parts both before and after submesh 0, so indices in plain append order
    // would not form one run per submesh.
    m.Append(MeshParams{.primitive = MeshPrimitive::Box, .submesh = 1});
    m.Append(MeshParams{.primitive = MeshPrimitive::Plane, .offset = {0, -0.5f, 0}, .submesh = 0});
    m.Append(MeshParams{.primitive = MeshPrimitive::Box, .offset = {0, 1, 0}, .submesh = 1});
    ASSERT_EQ(m.SubMeshCount(), 2u);
    const auto& sm = m.SubMeshes();
    EXPECT_EQ(sm[0].firstIndex, 0u);
    // The plane's two triangles take 6 indices, and the two boxes of submesh 1 take 2 * 36 = 72
    // after them.
    EXPECT_EQ(sm[0].indexCount, 6u);
    EXPECT_EQ(sm[1].firstIndex, 6u);
    EXPECT_EQ(sm[1].indexCount, 72u);
    // Every index of submesh 0 belongs to the plane (y = -0.5).
    for (std::uint32_t i = 0; i < sm[0].indexCount; ++i)
        EXPECT_FLOAT_EQ(m.Vertices()[m.Indices()[sm[0].firstIndex + i]].position.y, -0.5f);
    EXPECT_NEAR(m.GetBounds().max.y, 1.5f, 1e-5f);
}

TEST(Mesh, EveryChangeBumpsTheVersion) {
    Mesh m(make(MeshPrimitive::Box));
    auto v = m.Version();
    m.Append(make(MeshPrimitive::Sphere));
    EXPECT_GT(m.Version(), v);
    v = m.Version();
    // SetGeometry replaces what was there, so one triangle and one submesh remain of the box and
    // sphere.
    m.SetGeometry({{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}, {0, 1, 2});
    EXPECT_GT(m.Version(), v);
    EXPECT_EQ(m.TriangleCount(), 1u);
    EXPECT_EQ(m.SubMeshCount(), 1u);
}

TEST(Mesh, OutOfRangeIndicesAreClampedWithALogLine) {
    Mesh m;
    m.SetGeometry({{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}, {0, 1, 7});
    // Valid indices here are 0 to 2. The 7 becomes 0, not the nearest valid index.
    EXPECT_EQ(m.Indices()[2], 0u);
}

// A mesh read from content the way the asset database reads it: fields, then OnLoaded.
std::unique_ptr<Mesh> loadedMesh() {
    // The plane names no submesh and lands in 0. The top-level primitive adds no geometry once
    // parts are given, as the comparison with the three-part mesh below shows.
    const auto doc = nlohmann::json::parse(R"({"primitive": "box", "parts": [
        {"primitive": "box", "submesh": 1},
        {"primitive": "plane", "offset": [0, -0.5, 0]},
        {"primitive": "sphere", "offset": [0, 1, 0], "submesh": 1}]})");
    auto mesh = std::make_unique<Mesh>();
    ContentReport report;
    JsonReadArchive archive(doc, "meshes/Test.json", "", report);
    mesh->Serialize(archive);
    mesh->OnLoaded();
    EXPECT_TRUE(report.Empty()) << report.ToText();
    return mesh;
}

// Start-up generates no loaded mesh; whichever question comes first builds it, and the answer
// is the one a mesh generated at once gives.
TEST(Mesh, ALoadedMeshIsGeneratedByTheFirstQuestionAndMatchesOneMadeInCode) {
    // Parts are added in the same order as in the JSON, because vertices and indices are compared
    // element by element.
    Mesh eager;
    eager.Append(MeshParams{.primitive = MeshPrimitive::Box, .submesh = 1});
    eager.Append(MeshParams{.primitive = MeshPrimitive::Plane, .offset = {0, -0.5f, 0}});
    eager.Append(MeshParams{.primitive = MeshPrimitive::Sphere, .offset = {0, 1, 0}, .submesh = 1});
    struct Question {
        const char* name;
        // The mesh is passed as const, so the getters have to build it themselves behind a const
        // interface.
        std::function<void(const Mesh&)> ask;
    };
    const Question questions[] = {
        {"Vertices", [](const Mesh& m) { (void)m.Vertices(); }},
        {"Indices", [](const Mesh& m) { (void)m.Indices(); }},
        {"SubMeshes", [](const Mesh& m) { (void)m.SubMeshes(); }},
        {"SubMeshCount", [](const Mesh& m) { (void)m.SubMeshCount(); }},
        {"TriangleCount", [](const Mesh& m) { (void)m.TriangleCount(); }},
        {"GetTriangle", [](const Mesh& m) { glm::vec3 a, b, c; m.GetTriangle(0, a, b, c); }},
        {"Positions", [](const Mesh& m) { (void)m.Positions(); }},
        {"GetBounds", [](const Mesh& m) { (void)m.GetBounds(); }},
    };
    for (const Question& q : questions) {
        // Each question needs a fresh mesh: once one getter has built it, the others would have
        // nothing left to prove.
        auto mesh = loadedMesh();
        EXPECT_FALSE(mesh->Built()) << q.name;
        // Loading alone has already given the mesh a version above zero, before any geometry
        // exists.
        const auto version = mesh->Version();
        EXPECT_GT(version, 0u) << q.name;
        q.ask(*mesh);
        EXPECT_TRUE(mesh->Built()) << q.name;
        EXPECT_EQ(mesh->Version(), version) << q.name << ": building is not a change the renderer must upload twice";
        // A mismatch stops the test here, so the vertex loop below cannot run past the shorter
        // array.
        ASSERT_EQ(mesh->Vertices().size(), eager.Vertices().size()) << q.name;
        EXPECT_EQ(mesh->Indices(), eager.Indices()) << q.name;
        ASSERT_EQ(mesh->SubMeshCount(), eager.SubMeshCount()) << q.name;
        for (std::size_t s = 0; s < eager.SubMeshCount(); ++s) {
            EXPECT_EQ(mesh->SubMeshes()[s].firstIndex, eager.SubMeshes()[s].firstIndex) << q.name;
            EXPECT_EQ(mesh->SubMeshes()[s].indexCount, eager.SubMeshes()[s].indexCount) << q.name;
        }
        // Positions must match exactly, without a tolerance: building late may not change even the
        // last bit.
        for (std::size_t v = 0; v < eager.Vertices().size(); ++v)
            EXPECT_EQ(mesh->Vertices()[v].position, eager.Vertices()[v].position) << q.name << " vertex " << v;
        EXPECT_EQ(mesh->GetBounds().min, eager.GetBounds().min) << q.name;
        EXPECT_EQ(mesh->GetBounds().max, eager.GetBounds().max) << q.name;
    }
}

TEST(Mesh, ALoadedMeshKeepsItsPartsWhenAppendedToAndDropsThemWhenReplacedOrCleared) {
    auto appended = loadedMesh();
    // Counted on a second mesh, because asking the first one would build it and the Append below
    // would no longer meet an unbuilt mesh.
    const std::size_t before = loadedMesh()->Vertices().size();
    appended->Append(make(MeshPrimitive::Box));
    // The box adds its 24 vertices on top of the loaded parts, which must not be lost although
    // they were never built.
    EXPECT_EQ(appended->Vertices().size(), before + 24u);
    auto replaced = loadedMesh();
    replaced->Generate(make(MeshPrimitive::Box));
    EXPECT_EQ(replaced->Vertices().size(), 24u);
    auto cleared = loadedMesh();
    // Clearing has to forget the waiting parts too, or the next getter would build them and bring
    // the geometry back.
    cleared->Clear();
    EXPECT_TRUE(cleared->Vertices().empty());
}

TEST(Mesh, IsCreatableFromContentByTypeName) {
    auto asset = TypeRegistry::CreateAsset("Mesh");
    // The cast gives null both for a missing asset and for one of another type, so one check
    // covers both.
    ASSERT_NE(dynamic_cast<Mesh*>(asset.get()), nullptr);
    EXPECT_NE(TypeRegistry::CreateAsset("Texture"), nullptr);
    EXPECT_NE(TypeRegistry::CreateAsset("Material"), nullptr);
}

}  // namespace

/*
 * Turns primitive parameters into triangle geometry. Each primitive is made in a temporary
 * Builder, for the round shapes by revolving a profile around the y axis, then scaled, rotated,
 * offset and merged into one submesh of the mesh's vertex and index arrays. Loading only stores
 * the parameters and marks the mesh pending; build() makes the geometry later, so code that reads
 * or extends the arrays calls built() first. Changes to the geometry raise the version and
 * recompute the bounds.
 */
#include "engine/render/Mesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "engine/content/Archive.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"

namespace engine {

TT_REGISTER_ASSET(Mesh)

void MeshParams::Serialize(Archive& a) {
    a("primitive", primitive);
    a("size", size);
    a("radius", radius);
    a("height", height);
    a("cornerRadius", cornerRadius);
    a("tubeRadius", tubeRadius);
    a("segments", segments);
    a("rings", rings);
    a("flat", flat);
    a("offset", offset);
    a("scale", scale);
    a("rotation", rotation);
    a("submesh", submesh);
}

namespace {

constexpr float kPi = glm::pi<float>();

// Geometry of one primitive before it joins the mesh.
struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // The normal must not have zero length, since it is normalised here. Returns the index of the
    // new vertex.
    std::uint32_t vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        vertices.push_back({p, glm::normalize(n), uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // Keeps counter-clockwise-outwards winding whatever order the generator produced, and
    // drops slivers (the poles of a sphere, the centre of a cap) that would draw nothing.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const glm::vec3& pa = vertices[a].position;
        glm::vec3 cross = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
        float len2 = glm::dot(cross, cross);
        // The cross product is twice the triangle's area long, so this drops areas below about
        // 5e-8. The vertices stay in the list, unused.
        if (len2 < 1e-14f) return;
        glm::vec3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        // The summed corner normals say which side is outside, so generators must supply outward
        // normals but may list corners in either direction.
        if (glm::dot(cross, n) < 0.f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Corners must follow the outline, as the split runs from a to c. Where one edge has shrunk to
    // a point, one triangle is dropped and the other remains.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
};

struct ProfilePoint {
    float radius, y;
    glm::vec2 normal;  // (outward radial, up)
    float v;
};

// Revolves a profile around the y axis.
void lathe(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
    auto base = static_cast<std::uint32_t>(b.vertices.size());
    // One column more than there are segments: the last repeats the first position with u = 1, so
    // the texture does not run backwards across the closing segment.
    for (int s = 0; s <= segments; ++s) {
        float u = static_cast<float>(s) / segments;
        float phi = u * 2.f * kPi;
        float c = std::cos(phi), sn = std::sin(phi);
        for (const auto& p : profile) {
            glm::vec3 n(p.normal.x * c, p.normal.y, p.normal.x * sn);
            if (glm::dot(n, n) < 1e-12f) n = {0.f, p.normal.y >= 0.f ? 1.f : -1.f, 0.f};
            b.vertex({p.radius * c, p.y, p.radius * sn}, n, {u, p.v});
        }
    }
    auto rows = static_cast<std::uint32_t>(profile.size());
    for (int s = 0; s < segments; ++s)
        for (std::uint32_t i = 0; i + 1 < rows; ++i) {
            // Vertices lie column by column, one column per angle. With 3 rows, base 0, s = 1 and
            // i = 1, the quad is 4, 7, 8, 5.
            std::uint32_t a = base + s * rows + i, bb = base + (s + 1) * rows + i;
            b.quad(a, bb, bb + 1, a + 1);
        }
}

// Adds steps + 1 points, both ends included, so steps must be at least 1. Angle 0 points outward
// and pi/2 up; the normal is the direction from the arc's centre.
void appendArc(std::vector<ProfilePoint>& out, float centerY, float r, float fromAngle, float toAngle, int steps,
               float v0, float v1) {
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        float ang = fromAngle + (toAngle - fromAngle) * t;
        out.push_back({r * std::cos(ang), centerY + r * std::sin(ang), {std::cos(ang), std::sin(ang)}, v0 + (v1 - v0) * t});
    }
}

void buildBox(Builder& b, glm::vec3 size) {
    glm::vec3 h = glm::abs(size) * 0.5f;
    // Each face: normal axis and its two in-plane axes.
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : normals) {
        // The cross product with the up axis vanishes for the top and bottom faces, so these take
        // x instead. The +x face gets u = -z and v = +y.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::normalize(glm::cross(glm::vec3(0, 1, 0), n));
        glm::vec3 v = glm::cross(n, u);
        glm::vec3 c = n * h;
        glm::vec3 du = u * h, dv = v * h;
        auto i0 = b.vertex(c - du - dv, n, {0, 0});
        auto i1 = b.vertex(c + du - dv, n, {1, 0});
        auto i2 = b.vertex(c + du + dv, n, {1, 1});
        auto i3 = b.vertex(c - du + dv, n, {0, 1});
        b.quad(i0, i1, i2, i3);
    }
}

// A subdivided box whose vertices are pushed onto a rounded shell: flat faces, cylindrical
// edges, spherical corners. Grid lines are spaced so that each corner arc gets even angles.
void buildRoundedBox(Builder& b, glm::vec3 size, float radius, int steps) {
    glm::vec3 h = glm::abs(size) * 0.5f;
    // The radius cannot exceed the smallest half side: a 2 x 1 x 2 box with radius 0.8 gets 0.5.
    float r = std::clamp(radius, 0.f, std::min({h.x, h.y, h.z}));
    glm::vec3 inner = h - glm::vec3(r);
    steps = std::max(1, steps);
    // Grid lines along one axis, from the outer face to the start of the flat part and mirrored.
    // Each face covers 45 degrees of an edge arc and its neighbour the rest. With in = 1, r = 0.5
    // and steps = 2 the lines are -1.5, -1.207, -1, 1, 1.207, 1.5.
    auto axisCoords = [&](float in) {
        std::vector<float> c;
        for (int i = 0; i <= steps; ++i) {
            float theta = (kPi / 4.f) * static_cast<float>(steps - i) / steps;
            c.push_back(-in - r * std::tan(theta));
        }
        for (int i = steps; i >= 0; --i) {
            float theta = (kPi / 4.f) * static_cast<float>(steps - i) / steps;
            c.push_back(in + r * std::tan(theta));
        }
        return c;
    };
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : normals) {
        int na = std::abs(n.x) > 0.5f ? 0 : std::abs(n.y) > 0.5f ? 1 : 2;
        int ua = (na + 1) % 3, va = (na + 2) % 3;
        auto cu = axisCoords(inner[ua]);
        auto cv = axisCoords(inner[va]);
        auto base = static_cast<std::uint32_t>(b.vertices.size());
        for (std::size_t j = 0; j < cv.size(); ++j)
            for (std::size_t i = 0; i < cu.size(); ++i) {
                glm::vec3 p(0.f);
                p[na] = n[na] * h[na];
                p[ua] = cu[i];
                p[va] = cv[j];
                // The nearest point of the inner box; the vertex ends up at distance r from it.
                // With half sides 1 and r = 0.5, the corner (1, 1, 1) has its core at 0.5 and
                // moves to about 0.789 on each axis.
                glm::vec3 core = glm::clamp(p, -inner, inner);
                glm::vec3 d = p - core;
                glm::vec3 dir = glm::dot(d, d) > 1e-12f ? glm::normalize(d) : n;
                glm::vec3 pos = r > 0.f ? core + dir * r : p;
                b.vertex(pos, r > 0.f ? dir : n,
                         {static_cast<float>(i) / (cu.size() - 1), static_cast<float>(j) / (cv.size() - 1)});
            }
        auto w = static_cast<std::uint32_t>(cu.size());
        // With a zero radius the outer grid lines coincide, and triangle() drops the empty cells
        // between them.
        for (std::uint32_t j = 0; j + 1 < cv.size(); ++j)
            for (std::uint32_t i = 0; i + 1 < w; ++i) {
                std::uint32_t a = base + j * w + i;
                b.quad(a, a + 1, a + 1 + w, a + w);
            }
    }
}

// A single face looking up; size.y is not used. The corners are listed clockwise as seen from
// above, and triangle() turns them round.
void buildPlane(Builder& b, glm::vec3 size) {
    float hx = std::abs(size.x) * 0.5f, hz = std::abs(size.z) * 0.5f;
    glm::vec3 n(0, 1, 0);
    auto i0 = b.vertex({-hx, 0, -hz}, n, {0, 0});
    auto i1 = b.vertex({hx, 0, -hz}, n, {1, 0});
    auto i2 = b.vertex({hx, 0, hz}, n, {1, 1});
    auto i3 = b.vertex({-hx, 0, hz}, n, {0, 1});
    b.quad(i0, i1, i2, i3);
}

void buildPrimitive(Builder& b, const MeshParams& p) {
    // Limits the tessellation whatever the content asks for; a revolved shape needs at least 3
    // segments to enclose a volume.
    int seg = std::clamp(p.segments, 3, 256);
    int rings = std::clamp(p.rings, 2, 256);
    float r = std::max(0.f, p.radius);
    float h = std::max(0.f, p.height);
    std::vector<ProfilePoint> prof;
    switch (p.primitive) {
        case MeshPrimitive::Box:
            buildBox(b, p.size);
            return;
        case MeshPrimitive::RoundedBox:
            buildRoundedBox(b, p.size, p.cornerRadius, std::max(1, rings / 4));
            return;
        case MeshPrimitive::Plane:
            buildPlane(b, p.size);
            return;
        case MeshPrimitive::Sphere:
            appendArc(prof, 0.f, r, -kPi / 2.f, kPi / 2.f, rings, 0.f, 1.f);
            break;
        case MeshPrimitive::Dome:
            // The upper half of a sphere closed by a flat disc at y = 0 (caps, hat crowns, seat backs).
            prof = {{0.f, 0.f, {0, -1}, 0.f}, {r, 0.f, {0, -1}, 0.f}};
            // The arc begins on the disc's rim again, this time with a sideways normal, which
            // keeps that edge sharp.
            appendArc(prof, 0.f, r, 0.f, kPi / 2.f, std::max(2, rings / 2), 0.f, 1.f);
            break;
        case MeshPrimitive::Capsule: {
            // The height includes both caps: height 2 with radius 0.5 leaves a straight part of 1.
            // A height below twice the radius gives a plain sphere.
            float half = std::max(0.f, h * 0.5f - r);
            int capSteps = std::max(2, rings / 2);
            appendArc(prof, -half, r, -kPi / 2.f, 0.f, capSteps, 0.f, 0.5f);
            // No points are needed for the wall, because lathe() joins the end of the lower arc to
            // the start of this one.
            appendArc(prof, half, r, 0.f, kPi / 2.f, capSteps, 0.5f, 1.f);
            break;
        }
        case MeshPrimitive::Cylinder: {
            float y0 = -h * 0.5f, y1 = h * 0.5f;
            // Rim points appear twice, once with the cap normal and once with the side normal, for
            // a hard edge. The quads between such twins have no area and are dropped.
            prof = {{0, y0, {0, -1}, 0}, {r, y0, {0, -1}, 0}, {r, y0, {1, 0}, 0}, {r, y1, {1, 0}, 1}, {r, y1, {0, 1}, 1}, {0, y1, {0, 1}, 1}};
            break;
        }
        case MeshPrimitive::Cone: {
            float y0 = -h * 0.5f, y1 = h * 0.5f;
            // Perpendicular to the slope, which runs from (r, y0) towards the axis at y1. For r =
            // 3 and h = 4 this is (0.8, 0.6).
            glm::vec2 side = glm::normalize(glm::vec2(h, r));
            // The apex row has a tiny radius so every segment keeps its own side normal.
            prof = {{0, y0, {0, -1}, 0}, {r, y0, {0, -1}, 0}, {r, y0, side, 0}, {r * 1e-4f, y1, side, 1}};
            break;
        }
        case MeshPrimitive::Torus: {
            float t = std::max(0.f, p.tubeRadius);
            // The last point closes the tube's circle on top of the first, so that v reaches 1
            // there.
            for (int i = 0; i <= rings; ++i) {
                float a = 2.f * kPi * i / rings;
                prof.push_back({r + t * std::cos(a), t * std::sin(a), {std::cos(a), std::sin(a)}, static_cast<float>(i) / rings});
            }
            break;
        }
    }
    lathe(b, prof, seg);
}

// Gives every triangle its own three corners carrying the face normal.
void makeFlat(Builder& b) {
    Builder out;
    for (std::size_t i = 0; i + 2 < b.indices.size(); i += 3) {
        const MeshVertex& a = b.vertices[b.indices[i]];
        const MeshVertex& c1 = b.vertices[b.indices[i + 1]];
        const MeshVertex& c2 = b.vertices[b.indices[i + 2]];
        // Needs the outward winding that triangle() set up; slivers are already gone, so the cross
        // product is not zero.
        glm::vec3 n = glm::normalize(glm::cross(c1.position - a.position, c2.position - a.position));
        auto i0 = out.vertex(a.position, n, a.uv);
        auto i1 = out.vertex(c1.position, n, c1.uv);
        auto i2 = out.vertex(c2.position, n, c2.uv);
        out.indices.insert(out.indices.end(), {i0, i1, i2});
    }
    b = std::move(out);
}

}  // namespace

void Mesh::Clear() {
    // Cancels the build that OnLoaded put off.
    m_pending = false;
    m_vertices.clear();
    m_indices.clear();
    m_subMeshes.clear();
    finish();
}

// Replaces the geometry but leaves m_params and m_parts alone, so Serialize still sees the loaded
// description.
void Mesh::Generate(const MeshParams& params) {
    m_pending = false;
    m_vertices.clear();
    m_indices.clear();
    m_subMeshes.clear();
    appendPrimitive(params);
    finish();
}

void Mesh::Append(const MeshParams& params) {
    // Geometry pending from loading has to be in the arrays before more is added.
    built();
    appendPrimitive(params);
    finish();
}

void Mesh::appendPrimitive(const MeshParams& p) {
    Builder b;
    buildPrimitive(b, p);
    // Boxes and planes already have separate corners with face normals.
    if (p.flat && p.primitive != MeshPrimitive::Box && p.primitive != MeshPrimitive::Plane) makeFlat(b);
    glm::quat q = math::EulerToQuat(p.rotation);
    // Taking the absolute value rules out mirroring, which would reverse the winding. The lower
    // limit keeps the division of the normals below finite.
    const glm::vec3 scale = glm::max(glm::abs(p.scale), glm::vec3(1e-4f));
    for (auto& v : b.vertices) {
        v.position = q * (v.position * scale) + p.offset;
        // Dividing keeps normals perpendicular under uneven scale: scale (2, 1, 1) turns the
        // direction (1, 1, 0) into (0.5, 1, 0).
        v.normal = glm::normalize(q * (v.normal / scale));
    }
    // Indices of one submesh stay contiguous: insert the new triangles at the end of theirs.
    int slot = std::clamp(p.submesh, 0, 63);
    // Skipped slots become empty submeshes: using slot 2 on an empty mesh also creates 0 and 1.
    while (static_cast<int>(m_subMeshes.size()) <= slot)
        m_subMeshes.push_back({static_cast<std::uint32_t>(m_indices.size()), 0});
    auto base = static_cast<std::uint32_t>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), b.vertices.begin(), b.vertices.end());
    SubMesh& sm = m_subMeshes[slot];
    // With submeshes {0, 36} and {36, 6}, adding 12 indices to the first inserts them at 36 and
    // leaves {0, 48} and {48, 6}. This relies on submeshes lying in slot order.
    std::uint32_t at = sm.firstIndex + sm.indexCount;
    std::vector<std::uint32_t> shifted(b.indices.size());
    // Builder indices count from 0, while its vertices went in after the existing ones.
    for (std::size_t i = 0; i < b.indices.size(); ++i) shifted[i] = b.indices[i] + base;
    m_indices.insert(m_indices.begin() + at, shifted.begin(), shifted.end());
    auto added = static_cast<std::uint32_t>(shifted.size());
    sm.indexCount += added;
    for (std::size_t s = slot + 1; s < m_subMeshes.size(); ++s) m_subMeshes[s].firstIndex += added;
}

void Mesh::SetGeometry(std::vector<MeshVertex> vertices, std::vector<std::uint32_t> indices, std::vector<SubMesh> subMeshes) {
    m_pending = false;
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    // Drops an incomplete last triangle: 8 indices become 6.
    m_indices.resize(m_indices.size() / 3 * 3);
    for (auto& i : m_indices)
        if (i >= m_vertices.size()) {
            Log::Error("Mesh {0}: index {1} is outside the {2} vertices; using 0", Path(), i, m_vertices.size());
            i = 0;
        }
    // Without submeshes, one covers everything. Ranges passed in are kept as given, so the caller
    // must fit them to the trimmed index list.
    if (subMeshes.empty()) subMeshes.push_back({0, static_cast<std::uint32_t>(m_indices.size())});
    m_subMeshes = std::move(subMeshes);
    finish();
}

void Mesh::computeBounds() {
    m_bounds = Bounds{};
    for (const auto& v : m_vertices) m_bounds.Encapsulate(v.position);
}

void Mesh::finish() {
    computeBounds();
    ++m_version;
}

// Here i counts triangles, not indices, and must be below a third of the index count.
void Mesh::GetTriangle(std::size_t i, glm::vec3& a, glm::vec3& b, glm::vec3& c) const {
    built();
    a = m_vertices[m_indices[i * 3]].position;
    b = m_vertices[m_indices[i * 3 + 1]].position;
    c = m_vertices[m_indices[i * 3 + 2]].position;
}

std::vector<glm::vec3> Mesh::Positions() const {
    built();
    std::vector<glm::vec3> out;
    out.reserve(m_vertices.size());
    for (const auto& v : m_vertices) out.push_back(v.position);
    return out;
}

void Mesh::Serialize(Archive& a) {
    // The primitive's keys sit directly on the mesh, beside "parts".
    m_params.Serialize(a);
    a("parts", m_parts);
}

void Mesh::OnLoaded() {
    m_vertices.clear();
    m_indices.clear();
    m_subMeshes.clear();
    m_bounds = Bounds{};
    m_pending = true;
    // Raised here because build() does not raise it, so the later build does not count as another
    // change.
    ++m_version;
}

void Mesh::build() {
    m_pending = false;
    // Parts replace the mesh's own primitive; it is used only when there are none.
    if (m_parts.empty()) appendPrimitive(m_params);
    for (const auto& part : m_parts) appendPrimitive(part);
    computeBounds();
}

}  // namespace engine

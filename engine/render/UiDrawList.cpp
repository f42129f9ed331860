/*
 * Gathers UI geometry into shared vertex and index arrays, split into commands that each cover one
 * run of indices with the same texture and clip. AddQuad and AddTriangles first get a command from
 * commandFor, then append and raise its indexCount, so the runs follow one another in draw order.
 * CoversScreen reads the same arrays back to find a quad that hides what lies beneath.
 */
#include "engine/render/UiDrawList.h"

namespace engine {

void UiDrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

// Only the last command may be joined, since joining an earlier one would change the draw order:
// textures A, B, A give three commands. Call it before appending indices, because a new command
// starts at the current end of the array. The reference holds until commands next grows.
UiDrawCommand& UiDrawList::commandFor(const Bitmap* texture, std::uint32_t version, const glm::vec4* clipRect) {
    bool clip = clipRect != nullptr;
    if (!commands.empty()) {
        UiDrawCommand& last = commands.back();
        // A changed version splits the batch even for the same bitmap; the rectangle matters only
        // when clipping.
        if (last.texture == texture && last.textureVersion == version && last.clip == clip &&
            (!clip || last.clipRect == *clipRect))
            return last;
    }
    UiDrawCommand c;
    c.texture = texture;
    c.textureVersion = version;
    c.firstIndex = static_cast<std::uint32_t>(indices.size());
    c.clip = clip;
    if (clip) c.clipRect = *clipRect;
    commands.push_back(c);
    return commands.back();
}

void UiDrawList::AddQuad(const Bitmap* texture, std::uint32_t version, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                         const glm::vec4& color, const glm::vec4* clipRect) {
    UiDrawCommand& cmd = commandFor(texture, version, clipRect);
    // Indices are absolute within the shared array: with 8 vertices present, the quad becomes 8,
    // 9, 10, 8, 10, 11.
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
    const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices.insert(indices.end(), quad, quad + 6);
    cmd.indexCount += 6;
}

void UiDrawList::AddTriangles(const Bitmap* texture, std::uint32_t version, const std::vector<UiVertex>& verts,
                              const std::vector<std::uint32_t>& idx, const glm::vec4* clipRect) {
    UiDrawCommand& cmd = commandFor(texture, version, clipRect);
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    // The caller's indices count from 0 within verts, so index 2 becomes 10 when base is 8.
    for (auto i : idx) indices.push_back(base + i);
    cmd.indexCount += static_cast<std::uint32_t>(idx.size());
}

// One quad must cover the screen alone; two halves that do so together still give false.
bool UiDrawList::CoversScreen(glm::vec2 size) const {
    // Half a pixel of slack: canvas scaling may land an edge a hair inside the screen.
    constexpr float kSlack = 0.5f;
    for (const UiDrawCommand& c : commands) {
        // A texture may have transparent pixels and a clip may cut the quad, so neither proves
        // full cover.
        if (c.texture || c.clip) continue;
        // Quads as AddQuad lays them out: corners b..b+3, triangles (b, b+1, b+2) and (b, b+2, b+3).
        for (std::uint32_t i = c.firstIndex; i + 6 <= c.firstIndex + c.indexCount; i += 6) {
            const std::uint32_t b = indices[i];
            if (indices[i + 1] != b + 1 || indices[i + 2] != b + 2 || indices[i + 3] != b || indices[i + 4] != b + 2 ||
                indices[i + 5] != b + 3 || b + 3 >= vertices.size())
                continue;
            const UiVertex* v = &vertices[b];
            bool opaque = true;
            // Colour can vary between corners, so one translucent corner is enough to let the
            // scene show.
            for (int k = 0; k < 4; ++k) opaque = opaque && v[k].color.a >= 1.f;
            // Axis-aligned: bottom-left, bottom-right, top-right, top-left.
            const bool square = v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
                                v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x;
            if (!opaque || !square) continue;
            // Taking min and max of opposite corners also handles mirrored quads. For a 1280 by
            // 720 screen, x from 0.3 to 1279.6 passes, as the limits are 0.5 and 1279.5.
            const glm::vec2 lo = glm::min(v[0].position, v[2].position), hi = glm::max(v[0].position, v[2].position);
            if (lo.x <= kSlack && lo.y <= kSlack && hi.x >= size.x - kSlack && hi.y >= size.y - kSlack) return true;
        }
    }
    return false;
}

}  // namespace engine

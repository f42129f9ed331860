#include "engine/render/UiDrawList.h"

namespace engine {

void UiDrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

UiDrawCommand& UiDrawList::commandFor(const Bitmap* texture, std::uint32_t version, const glm::vec4* clipRect) {
    bool clip = clipRect != nullptr;
    if (!commands.empty()) {
        UiDrawCommand& last = commands.back();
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
    for (auto i : idx) indices.push_back(base + i);
    cmd.indexCount += static_cast<std::uint32_t>(idx.size());
}

}  // namespace engine

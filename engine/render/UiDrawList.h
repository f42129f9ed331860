#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

// Screen-space 2D geometry the UI hands to the renderer each frame: textured, coloured
// triangles in pixels from the bottom-left corner, in draw order, batched by texture and clip.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct UiDrawCommand {
    const Bitmap* texture = nullptr;  // null: plain colour
    std::uint32_t textureVersion = 0;  // bumped by the owner when the image's pixels change
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clip = false;
    glm::vec4 clipRect{0.f};  // x, y, width, height in pixels
};

class UiDrawList {
public:
    void Clear();
    // Corners in order bottom-left, bottom-right, top-right, top-left; joins the last command
    // when texture and clip match, so consecutive quads of one atlas are one draw call.
    void AddQuad(const Bitmap* texture, std::uint32_t textureVersion, const glm::vec2 corners[4], const glm::vec2 uvs[4],
                 const glm::vec4& color, const glm::vec4* clipRect = nullptr);
    // Arbitrary triangles (radial fills and the like).
    void AddTriangles(const Bitmap* texture, std::uint32_t textureVersion, const std::vector<UiVertex>& vertices,
                      const std::vector<std::uint32_t>& indices, const glm::vec4* clipRect = nullptr);

    // True when an unclipped, plain-colour, fully opaque rectangle covers [0, size]: nothing drawn
    // under the UI (the 3D scene) can show, as under the black of a level change.
    bool CoversScreen(glm::vec2 size) const;

    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;

private:
    UiDrawCommand& commandFor(const Bitmap* texture, std::uint32_t version, const glm::vec4* clipRect);
};

// Something that contributes UI geometry (the canvas system); the renderer asks every source.
class UiDrawSource {
public:
    virtual ~UiDrawSource() = default;
    virtual void BuildUiDrawList(UiDrawList& list) = 0;
};

}  // namespace engine

#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

// Camera-facing quads in world space (particles, tap effects), drawn after opaque meshes with
// alpha blending. Sources fill it once per frame; the renderer sorts nothing inside one source.
struct Billboard {
    glm::vec3 position{0.f};
    float size = 1.f;        // world units, full width
    float rotation = 0.f;    // degrees around the view axis
    glm::vec4 color{1.f};
    const Bitmap* texture = nullptr;  // null: a soft round dot
    int layer = 0;           // cameras draw only the layers in their culling mask
    // Bumped by the texture's owner when its pixels change (last, so brace lists stay valid).
    std::uint32_t textureVersion = 0;
};

struct WorldDrawList {
    std::vector<Billboard> billboards;
    void Clear() { billboards.clear(); }
};

class WorldDrawSource {
public:
    virtual ~WorldDrawSource() = default;
    virtual void BuildWorldDrawList(WorldDrawList& list) = 0;
};

}  // namespace engine

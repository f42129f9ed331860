#pragma once
#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Bitmap.h"

namespace engine {

class RenderQueue;
class UiDrawList;
struct RenderStats;

struct FrameLighting {
    glm::vec3 direction{0.3f, -0.8f, 0.5f};  // the light travels along it
    glm::vec3 color{1.f};
    glm::vec3 ambient{0.55f, 0.58f, 0.66f};
};

// The OpenGL ES 3.0 half of the renderer: shaders, GPU copies of meshes and textures, and the
// frame's draw calls. The scene is drawn into an off-screen (multisampled) target, resolved,
// then copied to the window, so the last frame can be read back at any time. A scene scale
// below 1 draws the 3D scene at that share of the screen per side and stretches it; the UI is
// always drawn at screen size.
class GlRenderer {
public:
    // Needs a current GL context; null (and one log line) when the context cannot serve.
    static std::unique_ptr<GlRenderer> Create(int msaaSamples);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void DrawFrame(glm::ivec2 size, float sceneScale, const RenderQueue& queue, const UiDrawList& ui,
                   const FrameLighting& light, const glm::vec4& fallbackClear, RenderStats& stats);
    Bitmap ReadPixels() const;

    // Keeps linked programs in `file` from one run to the next where the driver hands them out
    // (not in the browser). Call before the first frame: programs are built when first drawn with.
    void UseProgramCache(const std::filesystem::path& file);
    struct ProgramCounts {
        int loaded = 0;    // taken from the program cache
        int compiled = 0;  // compiled from source
    };
    ProgramCounts Programs() const;
    // Vendor, renderer and versions of the current context: what a cached program is valid for.
    static std::string DriverName();

    struct Impl;

private:
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine

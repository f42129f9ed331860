#pragma once
#include <glm/glm.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/platform/BrowserPage.h"
#include "engine/render/DynamicResolution.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/WorldDrawList.h"

namespace engine {

class Platform;
class GlRenderer;

struct RenderSettings {
    int msaaSamples = 4;          // anti-aliasing of the 3D scene (0 or 1: none)
    // The 3D scene's size follows the frame time (see DynamicResolution); in the browser, where
    // the GPU may be a slow or software one, it is on.
    bool dynamicResolution = BrowserPage::InBrowser();
    float sceneScale = 1.f;       // the 3D scene's share of the screen per side, when not dynamic
    float groundHeight = 0.f;     // world y the blob shadows lie on
    glm::vec4 fallbackClear{0.93f, 0.95f, 0.98f, 1.f};  // when no camera draws
};

// Counters of the last rendered (or built) frame.
struct RenderStats {
    int drawCalls = 0;        // every GL draw call, UI and billboards included
    int meshDrawCalls = 0;    // instanced mesh batches
    int meshInstances = 0;    // renderer submeshes drawn
    int shadowCount = 0;
    int uiDrawCalls = 0;
    int uiQuads = 0;          // UI index count / 6
    int billboards = 0;
    int cameras = 0;
};

// The forward renderer as an engine system: its Render() hook draws every enabled camera's
// view of the scene (opaque meshes sorted and instanced by material and mesh, blob shadows,
// world billboards), then the UI on top, and asks the platform to present. Without platform
// graphics (headless) it draws nothing, so game logic runs the same either way.
class RenderSystem : public System {
public:
    // Uses the platform's GL context when it has one.
    explicit RenderSystem(Platform* platform, RenderSettings settings = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    const char* SystemName() const override { return "RenderSystem"; }
    void Render() override;

    bool HasGraphics() const { return m_gl != nullptr; }
    RenderSettings& Settings() { return m_settings; }

    // Sources are asked for their geometry every frame, in the order they were added.
    void AddUiSource(UiDrawSource* source);
    void RemoveUiSource(UiDrawSource* source);
    void AddWorldSource(WorldDrawSource* source);
    void RemoveWorldSource(WorldDrawSource* source);

    // Collects and batches the frame without drawing (what Render() does first); also headless.
    void BuildFrame();
    const RenderQueue& Queue() const { return m_queue; }
    const RenderStats& Stats() const { return m_stats; }

    // Keeps the renderer's linked programs in `file` between runs where the driver allows it
    // (see GlRenderer::UseProgramCache); nothing without graphics.
    void UseProgramCache(const std::string& file);
    // Programs the renderer took from the cache and compiled so far (zeros without graphics).
    int ProgramsLoaded() const;
    int ProgramsCompiled() const;

    // The last rendered frame, rows from the top (empty without graphics).
    Bitmap ReadPixels() const;
    // Writes an image as PNG; false and one log line on failure.
    static bool WritePng(const Bitmap& image, const std::string& path);
    bool SaveScreenshot(const std::string& path) const;

private:
    Platform* m_platform;
    RenderSettings m_settings;
    DynamicResolution m_resolution;
    std::optional<std::chrono::steady_clock::time_point> m_lastRender;
    std::unique_ptr<GlRenderer> m_gl;
    RenderQueue m_queue;
    RenderStats m_stats;
    std::vector<UiDrawSource*> m_uiSources;
    std::vector<WorldDrawSource*> m_worldSources;
    UiDrawList m_uiList;
    WorldDrawList m_worldList;
};

}  // namespace engine

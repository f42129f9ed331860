/*
 * Turns the registered draw sources and the current scene into a drawn frame. BuildFrame refills
 * the world and UI lists, gives the world list to the queue and counts the result; Render calls
 * it, adds lighting and scene scale, then draws and presents. The lists, the queue and the
 * counters are members rebuilt per frame, so what Queue() and Stats() show lasts until the next
 * build. Everything that needs GL tests m_gl, which is set in the constructor and stays null
 * without graphics.
 */
#include "engine/render/RenderSystem.h"

#include <stb_image_write.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlRenderer.h"

namespace engine {

RenderSystem::RenderSystem(Platform* platform, RenderSettings settings) : m_platform(platform), m_settings(settings) {
    if (m_platform && m_platform->HasGraphics()) m_gl = GlRenderer::Create(m_settings.msaaSamples);
}

// Defined here because the header only forward-declares GlRenderer, and unique_ptr needs the full
// type to delete it.
RenderSystem::~RenderSystem() = default;

// Null and repeated sources are ignored, since a source listed twice would add its geometry twice.
// The list does not own its entries: a source must be removed before it dies, or BuildFrame calls
// through a dangling pointer.
void RenderSystem::AddUiSource(UiDrawSource* source) {
    if (source && std::find(m_uiSources.begin(), m_uiSources.end(), source) == m_uiSources.end()) m_uiSources.push_back(source);
}
void RenderSystem::RemoveUiSource(UiDrawSource* source) { std::erase(m_uiSources, source); }
void RenderSystem::AddWorldSource(WorldDrawSource* source) {
    if (source && std::find(m_worldSources.begin(), m_worldSources.end(), source) == m_worldSources.end())
        m_worldSources.push_back(source);
}
void RenderSystem::RemoveWorldSource(WorldDrawSource* source) { std::erase(m_worldSources, source); }

void RenderSystem::BuildFrame() {
    m_worldList.Clear();
    // World sources run before the queue is built because CameraView holds billboards as pointers;
    // the list then stays untouched until the next BuildFrame.
    for (WorldDrawSource* s : m_worldSources) s->BuildWorldDrawList(m_worldList);
    m_uiList.Clear();
    for (UiDrawSource* s : m_uiSources) s->BuildUiDrawList(m_uiList);

    Runtime* rt = Runtime::CurrentOrNull();
    const DirectionalLight* light = DirectionalLight::Main();
    float strength = light ? light->m_ShadowStrength : 0.35f;
    m_queue.Build(rt ? &rt->GetScene() : nullptr, m_settings.groundHeight, strength, m_worldList);

    // Sums run over views, so 10 instances seen by two cameras count as 20. drawCalls stays 0
    // after a build alone.
    m_stats = {};
    for (const auto& v : m_queue.Views()) {
        m_stats.meshDrawCalls += static_cast<int>(v.batches.size());
        m_stats.meshInstances += static_cast<int>(v.instances.size());
        m_stats.shadowCount += static_cast<int>(v.shadows.size());
        m_stats.billboards += static_cast<int>(v.billboards.size());
    }
    m_stats.cameras = static_cast<int>(m_queue.Views().size());
    m_stats.uiDrawCalls = static_cast<int>(m_uiList.commands.size());
    // Triangles from AddTriangles count here too: 15 indices add 2 to the integer result, not 2.5.
    m_stats.uiQuads = static_cast<int>(m_uiList.indices.size() / 6);
}

void RenderSystem::Render() {
    // Headless runs skip the whole frame: nothing would see it.
    if (!m_gl) return;
    BuildFrame();
    FrameLighting lighting;
    if (const DirectionalLight* l = DirectionalLight::Main()) {
        lighting.direction = l->Direction();
        lighting.color = glm::vec3(l->m_Color) * l->m_Intensity;
        lighting.ambient = glm::vec3(l->m_AmbientColor);
    }
    glm::ivec2 size = m_platform ? m_platform->ScreenSize() : glm::ivec2(0);
    float sceneScale = m_settings.sceneScale;
    if (m_settings.dynamicResolution) {
        // Wall time from one drawn frame to the next: what the screen shows, whatever the game clock does.
        const auto now = std::chrono::steady_clock::now();
        // The first drawn frame has no predecessor, so it only sets the starting time and adds no
        // sample.
        if (m_lastRender) m_resolution.AddFrame(std::chrono::duration<float>(now - *m_lastRender).count());
        m_lastRender = now;
        sceneScale = m_resolution.Scale();
    }
    m_gl->DrawFrame(size, sceneScale, m_queue, m_uiList, lighting, m_settings.fallbackClear, m_stats);
    // m_platform needs no test here: m_gl exists only if the constructor was given a platform.
    m_platform->Present();
}

void RenderSystem::UseProgramCache(const std::string& file) {
    if (m_gl) m_gl->UseProgramCache(file);
}
int RenderSystem::ProgramsLoaded() const { return m_gl ? m_gl->Programs().loaded : 0; }
int RenderSystem::ProgramsCompiled() const { return m_gl ? m_gl->Programs().compiled : 0; }

Bitmap RenderSystem::ReadPixels() const { return m_gl ? m_gl->ReadPixels() : Bitmap{}; }

bool RenderSystem::WritePng(const Bitmap& image, const std::string& path) {
    if (image.Empty()) {
        Log::Error("Screenshot {0} not written: there is no rendered frame", path);
        return false;
    }
    // Bitmap rows run from the top, which is what PNG wants.
    stbi_flip_vertically_on_write(0);
    // Four bytes per pixel without row padding make the stride width * 4, so 400 pixels take 1600
    // bytes.
    int ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4);
    if (!ok) Log::Error("Screenshot {0} could not be written", path);
    return ok != 0;
}

bool RenderSystem::SaveScreenshot(const std::string& path) const { return WritePng(ReadPixels(), path); }

}  // namespace engine

#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"

namespace engine {

struct GlRenderer::Impl {};

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(int) { return nullptr; }

void GlRenderer::DrawFrame(glm::ivec2, const RenderQueue&, const UiDrawList&, const FrameLighting&, const glm::vec4&,
                           RenderStats&) {}

Image GlRenderer::ReadPixels() const { return {}; }

}  // namespace engine

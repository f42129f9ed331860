#include "engine/render/DynamicResolution.h"

#include <algorithm>

namespace engine {

namespace {
// Frames this much slower than the target lower the scale; this much faster (or at the target,
// where vsync holds them) raise it.
constexpr float k_SlowRatio = 1.25f;
constexpr float k_FastRatio = 1.1f;
// A frame longer than this is a load or a stall, not drawing.
constexpr float k_HitchSeconds = 0.25f;
}  // namespace

void DynamicResolution::AddFrame(float seconds) {
    if (!(seconds > 0.f) || seconds > k_HitchSeconds) return;
    m_windowTime += seconds;
    ++m_windowFrames;
    if (m_windowTime < m_settings.windowSeconds) return;
    const float average = m_windowTime / static_cast<float>(m_windowFrames);
    m_windowTime = 0.f;
    m_windowFrames = 0;
    if (average > m_settings.targetFrameSeconds * k_SlowRatio)
        m_scale = std::max(m_settings.minScale, m_scale * m_settings.stepDown);
    else if (average < m_settings.targetFrameSeconds * k_FastRatio)
        m_scale = std::min(1.f, m_scale + m_settings.stepUp);
}

}  // namespace engine

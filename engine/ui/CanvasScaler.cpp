/*
 * Turns a screen size into the number of pixels per canvas unit, either as a constant or by
 * comparing the screen with a reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Archive.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

TT_REGISTER_COMPONENT(CanvasScaler)

void CanvasScaler::Serialize(Archive& a) {
    a("m_ScaleMode", m_ScaleMode);
    a("m_ReferenceResolution", m_ReferenceResolution);
    a("m_MatchWidthOrHeight", m_MatchWidthOrHeight);
    a("m_ScaleFactor", m_ScaleFactor);
}

float CanvasScaler::MatchScale(glm::vec2 screen, glm::vec2 reference, float match) {
    // The logarithms need positive ratios, so an unusable size falls back to a neutral scale.
    if (reference.x <= 0.f || reference.y <= 0.f || screen.x <= 0.f || screen.y <= 0.f) return 1.f;
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    float t = std::clamp(match, 0.f, 1.f);
    // Twice the width and half the height at match 0.5 give logs 1 and -1, hence scale 1;
    // averaging the ratios would give 1.25.
    return std::exp2(logW + (logH - logW) * t);
}

float CanvasScaler::ScaleFactorFor(glm::vec2 screen) const {
    float s = m_ScaleMode == eScaleMode::ConstantPixelSize ? m_ScaleFactor
                                                           : MatchScale(screen, m_ReferenceResolution, m_MatchWidthOrHeight);
    // Canvas divides by this value, so it is kept above zero; a NaN fails the comparison and also
    // ends up at the floor.
    return s > 1e-4f ? s : 1e-4f;
}

float CanvasScaler::ScaleFactor() const { return ScaleFactorFor(Canvas::ScreenSize()); }

}  // namespace engine::ui

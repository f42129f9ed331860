#pragma once
#include <glm/glm.hpp>

#include "engine/content/Enum.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"

namespace engine::ui {

// Sets the canvas scale factor from the screen size: with ScaleWithScreenSize the reference
// resolution is fitted by width, by height or a blend of both in log space.
class CanvasScaler : public Component {
    TT_TYPE(CanvasScaler)
public:
    enum class eScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    void Serialize(Archive& a) override;

    eScaleMode ScaleMode() const { return m_ScaleMode; }
    void SetScaleMode(eScaleMode m) { m_ScaleMode = m; }
    glm::vec2 ReferenceResolution() const { return m_ReferenceResolution; }
    void SetReferenceResolution(glm::vec2 r) { m_ReferenceResolution = r; }
    // 0 = fit the width, 1 = fit the height.
    float MatchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { m_MatchWidthOrHeight = m; }
    // Used by ConstantPixelSize.
    float ConstantScaleFactor() const { return m_ScaleFactor; }
    void SetConstantScaleFactor(float s) { m_ScaleFactor = s; }

    // Scale factor for a screen of this many pixels.
    float ScaleFactorFor(glm::vec2 screen) const;
    // Scale factor for the current screen.
    float ScaleFactor() const;
    // scale = 2^lerp(log2(w/refW), log2(h/refH), match)
    static float MatchScale(glm::vec2 screen, glm::vec2 reference, float match);

private:
    eScaleMode m_ScaleMode = eScaleMode::ScaleWithScreenSize;
    glm::vec2 m_ReferenceResolution{1080.f, 1920.f};
    float m_MatchWidthOrHeight = 0.f;
    float m_ScaleFactor = 1.f;
};

}  // namespace engine::ui

TT_ENUM(engine::ui::CanvasScaler::eScaleMode, {engine::ui::CanvasScaler::eScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {engine::ui::CanvasScaler::eScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})

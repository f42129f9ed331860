#pragma once
#include "engine/content/Enum.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Sprite;

// A coloured UI picture: a sprite (or a plain colour without one) drawn simple, 9-sliced or
// partially filled (horizontal, vertical or radial around the centre).
class Image : public Graphic {
    TT_TYPE(Image)
public:
    enum class eType { Simple, Sliced, Filled };
    enum class eFillMethod { Horizontal, Vertical, Radial360 };
    // What `m_FillOrigin` means depends on the fill method: the side a horizontal or vertical
    // fill grows from, or where a radial fill starts.
    enum class eOriginHorizontal { Left = 0, Right = 1 };
    enum class eOriginVertical { Bottom = 0, Top = 1 };
    enum class eOrigin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    void Serialize(Archive& a) override;

    Sprite* GetSprite() const { return m_Sprite; }
    void SetSprite(Sprite* s) { m_Sprite = s; }
    eType Type() const { return m_Type; }
    void SetType(eType t) { m_Type = t; }
    eFillMethod FillMethod() const { return m_FillMethod; }
    void SetFillMethod(eFillMethod m) { m_FillMethod = m; }
    int FillOrigin() const { return m_FillOrigin; }
    void SetFillOrigin(int o) { m_FillOrigin = o; }
    float FillAmount() const { return m_FillAmount; }
    void SetFillAmount(float f);
    bool FillClockwise() const { return m_FillClockwise; }
    void SetFillClockwise(bool v) { m_FillClockwise = v; }
    bool PreserveAspect() const { return m_PreserveAspect; }
    void SetPreserveAspect(bool v) { m_PreserveAspect = v; }
    float PixelsPerUnitMultiplier() const { return m_PixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float v) { m_PixelsPerUnitMultiplier = v; }

    void Populate(UiDrawList& list, const UiNodeState& state) override;

    // Radial fill geometry in local units: triangle fan pieces of `rect` (u, v map the rect's
    // corners to `uv`), for tests and custom graphics.
    static void RadialFill(const UiRect& rect, glm::vec4 uv, float amount, int origin, bool clockwise,
                           std::vector<glm::vec2>& positions, std::vector<glm::vec2>& uvs, std::vector<std::uint32_t>& indices);

private:
    void addQuad(UiDrawList& list, const UiNodeState& state, UiRect r, glm::vec4 uv, glm::vec4 color);
    void addSliced(UiDrawList& list, const UiNodeState& state, UiRect r, glm::vec4 color);

    Sprite* m_Sprite = nullptr;
    eType m_Type = eType::Simple;
    eFillMethod m_FillMethod = eFillMethod::Radial360;
    int m_FillOrigin = 0;
    float m_FillAmount = 1.f;
    bool m_FillClockwise = true;
    bool m_PreserveAspect = false;
    float m_PixelsPerUnitMultiplier = 1.f;
};

}  // namespace engine::ui

TT_ENUM(engine::ui::Image::eType, {engine::ui::Image::eType::Simple, "Simple"}, {engine::ui::Image::eType::Sliced, "Sliced"},
        {engine::ui::Image::eType::Filled, "Filled"})
TT_ENUM(engine::ui::Image::eFillMethod, {engine::ui::Image::eFillMethod::Horizontal, "Horizontal"},
        {engine::ui::Image::eFillMethod::Vertical, "Vertical"}, {engine::ui::Image::eFillMethod::Radial360, "Radial360"})

#pragma once
#include <glm/glm.hpp>

#include <string>

#include "engine/content/Enum.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

// A text label in its rectangle: UTF-8 text in the bold letter face (icon-font codepoints show
// as icons), a size in canvas units, one of nine alignments, word wrap, optional best fit
// (largest size between min and max that fits) and an optional shadow or outline.
class Text : public Graphic {
    TT_TYPE(Text)
public:
    enum class eAlignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight
    };
    enum class eEffect { None, Shadow, Outline };

    void Serialize(Archive& a) override;

    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    float FontSize() const { return m_FontSize; }
    void SetFontSize(float s) { m_FontSize = s; }
    eAlignment Alignment() const { return m_Alignment; }
    void SetAlignment(eAlignment a) { m_Alignment = a; }
    bool WordWrap() const { return m_WordWrap; }
    void SetWordWrap(bool v) { m_WordWrap = v; }
    float LineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float v) { m_LineSpacing = v; }
    bool BestFit() const { return m_BestFit; }
    void SetBestFit(bool v, float minSize = 10.f, float maxSize = 80.f) {
        m_BestFit = v;
        m_MinSize = minSize;
        m_MaxSize = maxSize;
    }
    eEffect Effect() const { return m_Effect; }
    void SetEffect(eEffect e, glm::vec4 color = {0.f, 0.f, 0.f, 0.5f}, glm::vec2 distance = {2.f, -2.f}) {
        m_Effect = e;
        m_EffectColor = color;
        m_EffectDistance = distance;
    }

    // Layout in the given rectangle width (canvas units) at a scale; the size actually used with
    // best fit is returned through `usedSize`.
    TextLayout LayoutFor(const UiRect& rect, float canvasScale, float* usedSize = nullptr) const;
    // Size the text needs without a width limit, in canvas units.
    glm::vec2 PreferredSize(float canvasScale = 1.f) const;

    void Populate(UiDrawList& list, const UiNodeState& state) override;

private:
    void addGlyphs(UiDrawList& list, const UiNodeState& state, const TextLayout& layout, float size, glm::vec2 offset,
                   glm::vec4 color);

    std::string m_Text;
    float m_FontSize = 36.f;
    eAlignment m_Alignment = eAlignment::MiddleCenter;
    bool m_WordWrap = true;
    float m_LineSpacing = 1.f;
    bool m_BestFit = false;
    float m_MinSize = 10.f;
    float m_MaxSize = 80.f;
    eEffect m_Effect = eEffect::None;
    glm::vec4 m_EffectColor{0.f, 0.f, 0.f, 0.5f};
    glm::vec2 m_EffectDistance{2.f, -2.f};  // canvas units
};

}  // namespace engine::ui

TT_ENUM(engine::ui::Text::eAlignment, {engine::ui::Text::eAlignment::UpperLeft, "UpperLeft"},
        {engine::ui::Text::eAlignment::UpperCenter, "UpperCenter"}, {engine::ui::Text::eAlignment::UpperRight, "UpperRight"},
        {engine::ui::Text::eAlignment::MiddleLeft, "MiddleLeft"}, {engine::ui::Text::eAlignment::MiddleCenter, "MiddleCenter"},
        {engine::ui::Text::eAlignment::MiddleRight, "MiddleRight"}, {engine::ui::Text::eAlignment::LowerLeft, "LowerLeft"},
        {engine::ui::Text::eAlignment::LowerCenter, "LowerCenter"}, {engine::ui::Text::eAlignment::LowerRight, "LowerRight"})
TT_ENUM(engine::ui::Text::eEffect, {engine::ui::Text::eEffect::None, "None"}, {engine::ui::Text::eEffect::Shadow, "Shadow"},
        {engine::ui::Text::eEffect::Outline, "Outline"})

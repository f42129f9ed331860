/*
 * Lays out a string in pixels and emits a textured quad for each glyph that has a bitmap. Populate
 * takes the layout from LayoutFor, has the fonts rasterise its glyphs, then calls addGlyphs for
 * the effect copies and last for the text itself, so the text lies on top. Layout lengths are in
 * pixels and the rectangle is in canvas units, so they are divided by the scale before the two are
 * mixed. Layout, rasterising and drawing must share one pixel size, or glyph bitmaps would not
 * match their pen positions.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Archive.h"
#include "engine/ui/Font.h"

namespace engine::ui {

TT_REGISTER_COMPONENT(Text)

void Text::Serialize(Archive& a) {
    Graphic::Serialize(a);
    a("m_Text", m_Text);
    a("m_FontSize", m_FontSize);
    a("m_Alignment", m_Alignment);
    a("m_WordWrap", m_WordWrap);
    a("m_LineSpacing", m_LineSpacing);
    a("m_BestFit", m_BestFit);
    a("m_MinSize", m_MinSize);
    a("m_MaxSize", m_MaxSize);
    a("m_Effect", m_Effect);
    a("m_EffectColor", m_EffectColor);
    a("m_EffectDistance", m_EffectDistance);
}

namespace {
int pixelSizeFor(float size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }
}  // namespace

TextLayout Text::LayoutFor(const UiRect& rect, float scale, float* usedSize) const {
    std::u32string text = TextLayout::DecodeUtf8(m_Text);
    auto layoutAt = [&](float size) {
        TextLayout::Settings s;
        s.pixelSize = pixelSizeFor(size, scale);
        s.maxWidth = m_WordWrap ? rect.width * scale : 0.f;
        s.wordWrap = m_WordWrap;
        s.lineSpacing = m_LineSpacing;
        return TextLayout::Build(text, s);
    };
    if (!m_BestFit) {
        if (usedSize) *usedSize = m_FontSize;
        return layoutAt(m_FontSize);
    }
    auto fits = [&](const TextLayout& l) {
        glm::vec2 sz = l.Size();
        return sz.x <= rect.width * scale + 0.5f && sz.y <= rect.height * scale + 0.5f;
    };
    // Largest whole size that fits, by bisection between min and max.
    int lo = static_cast<int>(std::floor(std::max(1.f, m_MinSize)));
    int hi = static_cast<int>(std::floor(std::max(m_MinSize, m_MaxSize)));
    // The smallest size is the fallback and is not tested, so text too large even for it is
    // returned overflowing.
    TextLayout best = layoutAt(static_cast<float>(lo));
    float bestSize = static_cast<float>(lo);
    while (lo < hi) {
        // Rounding up makes lo advance when two candidates remain. From 10 to 13 with 12 the
        // largest fit, mid 12 fits, mid 13 does not, and the loop ends at 12.
        int mid = (lo + hi + 1) / 2;
        TextLayout l = layoutAt(static_cast<float>(mid));
        if (fits(l)) {
            lo = mid;
            best = std::move(l);
            bestSize = static_cast<float>(mid);
        } else {
            hi = mid - 1;
        }
    }
    if (usedSize) *usedSize = bestSize;
    return best;
}

// Ignores wrapping and best fit, so this is the size at m_FontSize with no width limit.
glm::vec2 Text::PreferredSize(float scale) const {
    TextLayout::Settings s;
    s.pixelSize = pixelSizeFor(m_FontSize, scale);
    s.wordWrap = false;
    s.lineSpacing = m_LineSpacing;
    return TextLayout::Build(TextLayout::DecodeUtf8(m_Text), s).Size() / scale;
}

void Text::addGlyphs(UiDrawList& list, const UiNodeState& state, const TextLayout& layout, float size, glm::vec2 offset,
                     glm::vec4 color) {
    float scale = state.canvasScale;
    int px = pixelSizeFor(size, scale);
    const UiRect& r = state.rect;
    glm::vec2 block = layout.Size() / scale;
    // Alignment values count row by row from the top left: 5 gives column 2 and row 1,
    // right-aligned and vertically centred.
    int col = static_cast<int>(m_Alignment) % 3, row = static_cast<int>(m_Alignment) / 3;
    // Top of the text block in local units, by the vertical alignment.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.Center().y + block.y * 0.5f : r.y + block.y;
    float firstBaseline = top - layout.ascender / scale;
    for (const auto& g : layout.glyphs) {
        if (!g.font) continue;
        const Font::Glyph& fg = g.font->GetGlyph(g.codepoint, px);
        if (fg.size.x <= 0 || fg.size.y <= 0) continue;
        float lineWidth = layout.lines[g.line].width / scale;
        float x0 = col == 0 ? r.x : col == 1 ? r.Center().x - lineWidth * 0.5f : r.x + r.width - lineWidth;
        // The line origin snaps to whole screen pixels so that small glyphs stay crisp.
        glm::vec2 origin(x0 + offset.x, firstBaseline + offset.y);
        glm::vec2 onScreen = state.ToScreen(origin);
        // Every glyph of a line gets the same shift, so spacing is kept: an origin at screen 10.3
        // moves by -0.3 pixels, or -0.15 units at scale 2.
        origin += (glm::round(onScreen) - onScreen) / scale;
        glm::vec2 pen = origin + g.pen / scale;
        glm::vec2 mn = pen + glm::vec2(fg.bearing.x, fg.bearing.y - fg.size.y) / scale;
        glm::vec2 mx = pen + glm::vec2(fg.bearing.x + fg.size.x, fg.bearing.y) / scale;
        glm::vec4 uv = g.font->UvOf(fg);
        const glm::vec2 corners[4] = {state.ToScreen(mn), state.ToScreen({mx.x, mn.y}), state.ToScreen(mx),
                                      state.ToScreen({mn.x, mx.y})};
        const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};
        list.AddQuad(&g.font->Atlas(), g.font->AtlasVersion(), corners, uvs, color, state.clipped ? &state.clipRect : nullptr);
    }
}

void Text::Populate(UiDrawList& list, const UiNodeState& state) {
    glm::vec4 color = DrawColor(state);
    // Invisible text also drops its shadow or outline, whose alpha is scaled by the text's further
    // down.
    if (color.a <= 0.f || m_Text.empty()) return;
    // Overwritten by LayoutFor with the size best fit settled on, which both the rasterising loop
    // and addGlyphs must use.
    float size = m_FontSize;
    TextLayout layout = LayoutFor(state.rect, state.canvasScale, &size);
    // Rasterise every glyph first so that the atlas version is final for this frame's quads.
    int px = pixelSizeFor(size, state.canvasScale);
    for (const auto& g : layout.glyphs)
        if (g.font) g.font->GetGlyph(g.codepoint, px);
    if (m_Effect != eEffect::None) {
        glm::vec4 ec = m_EffectColor;
        ec.a *= color.a;
        if (m_Effect == eEffect::Shadow) {
            addGlyphs(list, state, layout, size, m_EffectDistance, ec);
        } else {
            glm::vec2 d = glm::abs(m_EffectDistance);
            // 0.7 is about one over the square root of two, so with a distance of (2, 2) the
            // diagonal copies reach 1.98, nearly the 2 of the straight ones.
            const glm::vec2 dirs[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
            for (auto dir : dirs) addGlyphs(list, state, layout, size, dir * d, ec);
        }
    }
    addGlyphs(list, state, layout, size, {0.f, 0.f}, color);
}

}  // namespace engine::ui

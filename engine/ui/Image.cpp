/*
 * Turns an image into textured triangles for the UI draw list. Populate settles colour, rectangle
 * and texture area, then picks a plain quad, a nine-part grid or a partial fill. Geometry is built
 * in the node's own units and goes through state.ToScreen just before it is added, so rotation and
 * scale need no special handling. Texture coordinates go through uvAt, which reconciles
 * upward-growing positions with a v axis that starts at the top.
 */
#include "engine/ui/Image.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/content/Archive.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

TT_REGISTER_COMPONENT(Image)

void Image::Serialize(Archive& a) {
    Graphic::Serialize(a);
    a("m_Sprite", m_Sprite);
    a("m_Type", m_Type);
    a("m_FillMethod", m_FillMethod);
    a("m_FillOrigin", m_FillOrigin);
    a("m_FillAmount", m_FillAmount);
    a("m_FillClockwise", m_FillClockwise);
    a("m_PreserveAspect", m_PreserveAspect);
    a("m_PixelsPerUnitMultiplier", m_PixelsPerUnitMultiplier);
}

void Image::SetFillAmount(float f) { m_FillAmount = std::clamp(f, 0.f, 1.f); }

namespace {

// Texture coordinate at a fraction (fx from the left, fy from the bottom) of a sprite's uv rect,
// whose v runs from the top row (uv.y) to the bottom row (uv.w).
glm::vec2 uvAt(glm::vec4 uv, float fx, float fy) { return {uv.x + (uv.z - uv.x) * fx, uv.w + (uv.y - uv.w) * fy}; }

// Point where a ray from the centre of the [-1, 1] square at `angle` leaves it.
glm::vec2 squareBoundary(float angle) {
    glm::vec2 d(std::cos(angle), std::sin(angle));
    // Dividing by the larger component puts it at 1 or -1: 30 degrees gives (1, 0.577) and 45
    // degrees the corner (1, 1). The divisor is at least about 0.707, so it cannot be zero.
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

}  // namespace

// Builds a triangle fan around the rectangle's centre, with an outline point at the start, at each
// corner passed and at the end. A clockwise quarter from the bottom has offsets 0, 45 and 90
// degrees: four points with the centre, two triangles covering the bottom left quarter. An amount
// of zero leaves all three outputs empty.
void Image::RadialFill(const UiRect& rect, glm::vec4 uv, float amount, int origin, bool clockwise,
                       std::vector<glm::vec2>& positions, std::vector<glm::vec2>& uvs, std::vector<std::uint32_t>& indices) {
    positions.clear();
    uvs.clear();
    indices.clear();
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount <= 0.f) return;
    constexpr float kTwoPi = glm::two_pi<float>();
    // Bottom, right, top, left, measured counter-clockwise from the right.
    const float starts[4] = {-glm::half_pi<float>(), 0.f, glm::half_pi<float>(), glm::pi<float>()};
    // Clamped because the origin is a plain integer used as an array index.
    float a0 = starts[std::clamp(origin, static_cast<int>(eOrigin360::Bottom), static_cast<int>(eOrigin360::Left))];
    float sweep = kTwoPi * amount;
    float dir = clockwise ? -1.f : 1.f;

    std::vector<float> offsets{0.f};
    for (int k = 0; k < 4; ++k) {
        float corner = glm::quarter_pi<float>() + k * glm::half_pi<float>();
        // Distance from the start to this corner in the direction of travel. fmod keeps the sign
        // of its input, which can be as low as -405 degrees, so two full turns are added to make
        // it positive.
        float off = std::fmod(dir * (corner - a0) + 2.f * kTwoPi, kTwoPi);
        // A corner lying on the start or end is skipped, as it would add a triangle with no area.
        if (off > 1e-6f && off < sweep - 1e-6f) offsets.push_back(off);
    }
    // The corners are found in a fixed order, not in sweep order, and the fan needs its points in
    // sequence. The end comes last, being larger than each kept offset.
    std::sort(offsets.begin(), offsets.end());
    offsets.push_back(sweep);

    auto emit = [&](glm::vec2 n) {  // n in [-1, 1]^2
        glm::vec2 f = n * 0.5f + 0.5f;
        // Maps -1..1 to fractions 0..1, so position and texture coordinate come from the same
        // fraction and the picture is uncovered, not stretched.
        positions.push_back(rect.Min() + f * rect.Size());
        uvs.push_back(uvAt(uv, f.x, f.y));
    };
    emit({0.f, 0.f});
    for (float off : offsets) emit(squareBoundary(a0 + dir * off));
    for (std::uint32_t i = 1; i + 1 < positions.size(); ++i) {
        // Counter-clockwise winding either way.
        if (clockwise) indices.insert(indices.end(), {0u, i + 1, i});
        else indices.insert(indices.end(), {0u, i, i + 1});
    }
}

void Image::addQuad(UiDrawList& list, const UiNodeState& state, UiRect r, glm::vec4 uv, glm::vec4 color) {
    if (r.width <= 0.f || r.height <= 0.f) return;
    const glm::vec2 corners[4] = {state.ToScreen(r.Min()), state.ToScreen({r.x + r.width, r.y}), state.ToScreen(r.Max()),
                                  state.ToScreen({r.x, r.y + r.height})};
    const glm::vec2 uvs[4] = {uvAt(uv, 0, 0), uvAt(uv, 1, 0), uvAt(uv, 1, 1), uvAt(uv, 0, 1)};
    const engine::Bitmap* tex = m_Sprite ? m_Sprite->Texture() : nullptr;
    list.AddQuad(tex, m_Sprite ? m_Sprite->TextureVersion() : 0, corners, uvs, color, state.clipped ? &state.clipRect : nullptr);
}

// Splits the sprite into a 3x3 grid whose corners keep their size while the edges and middle
// stretch. The caller must have checked that a sprite is set.
void Image::addSliced(UiDrawList& list, const UiNodeState& state, UiRect r, glm::vec4 color) {
    glm::vec4 uv = m_Sprite->UvRect();
    glm::vec2 px = m_Sprite->PixelSize();
    glm::vec4 b = m_Sprite->Border();  // left, bottom, right, top (pixels)
    // Converts border pixels to canvas units; a larger multiplier gives thinner borders, and its
    // floor avoids a division by zero.
    float toUnits = 1.f / (m_Sprite->PixelsPerUnit() * std::max(1e-4f, m_PixelsPerUnitMultiplier));
    glm::vec4 bu = b * toUnits;
    // Borders shrink together when the rectangle is smaller than both of them.
    float sx = (bu.x + bu.z) > r.width ? r.width / (bu.x + bu.z) : 1.f;
    float sy = (bu.y + bu.w) > r.height ? r.height / (bu.y + bu.w) : 1.f;
    const float xs[4] = {r.x, r.x + bu.x * sx, r.x + r.width - bu.z * sx, r.x + r.width};
    const float ys[4] = {r.y, r.y + bu.y * sy, r.y + r.height - bu.w * sy, r.y + r.height};
    // The texture cuts use the unshrunk borders, so a squeezed border shows its whole picture at a
    // smaller size.
    const float fx[4] = {0.f, b.x / px.x, 1.f - b.z / px.x, 1.f};
    const float fy[4] = {0.f, b.y / px.y, 1.f - b.w / px.y, 1.f};
    const engine::Bitmap* tex = m_Sprite->Texture();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Cells without area are left out, as happens when a side has no border.
            if (xs[i + 1] - xs[i] <= 0.f || ys[j + 1] - ys[j] <= 0.f) continue;
            const glm::vec2 corners[4] = {state.ToScreen({xs[i], ys[j]}), state.ToScreen({xs[i + 1], ys[j]}),
                                          state.ToScreen({xs[i + 1], ys[j + 1]}), state.ToScreen({xs[i], ys[j + 1]})};
            const glm::vec2 uvs[4] = {uvAt(uv, fx[i], fy[j]), uvAt(uv, fx[i + 1], fy[j]), uvAt(uv, fx[i + 1], fy[j + 1]),
                                      uvAt(uv, fx[i], fy[j + 1])};
            list.AddQuad(tex, m_Sprite->TextureVersion(), corners, uvs, color, state.clipped ? &state.clipRect : nullptr);
        }
}

void Image::Populate(UiDrawList& list, const UiNodeState& state) {
    glm::vec4 color = DrawColor(state);
    if (color.a <= 0.f) return;
    UiRect r = state.rect;
    glm::vec4 uv = m_Sprite ? m_Sprite->UvRect() : glm::vec4(0.f, 0.f, 1.f, 1.f);
    // Shrinks the rectangle around its centre to the sprite's proportions: a 200x100 sprite in a
    // 100x100 rectangle becomes 100x50 with 25 free above and below. Sliced images are excluded
    // because they are meant to stretch.
    if (m_PreserveAspect && m_Sprite && m_Type != eType::Sliced) {
        glm::vec2 px = m_Sprite->PixelSize();
        if (px.x > 0.f && px.y > 0.f && r.width > 0.f && r.height > 0.f) {
            float spriteAspect = px.x / px.y, rectAspect = r.width / r.height;
            glm::vec2 size = spriteAspect > rectAspect ? glm::vec2(r.width, r.width / spriteAspect)
                                                        : glm::vec2(r.height * spriteAspect, r.height);
            glm::vec2 c = r.Center();
            r = {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
        }
    }
    switch (m_Type) {
        case eType::Sliced:
            if (m_Sprite && m_Sprite->HasBorder()) addSliced(list, state, r, color);
            else addQuad(list, state, r, uv, color);
            return;
        case eType::Filled: {
            float f = m_FillAmount;
            if (f <= 0.f) return;
            if (m_FillMethod == eFillMethod::Horizontal) {
                // The quad and its texture area are cut by the same fraction. At 0.25 from the
                // right in a width of 100, the quad starts at 75 and samples the last quarter of
                // the sprite.
                float w = r.width * f;
                bool fromRight = m_FillOrigin == static_cast<int>(eOriginHorizontal::Right);
                UiRect part{fromRight ? r.x + r.width - w : r.x, r.y, w, r.height};
                glm::vec2 u0 = uvAt(uv, fromRight ? 1.f - f : 0.f, 0.f), u1 = uvAt(uv, fromRight ? 1.f : f, 1.f);
                // u0 is the bottom left and u1 the top right, while a uv rect stores the top v
                // first, so the two v values swap places.
                addQuad(list, state, part, {u0.x, u1.y, u1.x, u0.y}, color);
            } else if (m_FillMethod == eFillMethod::Vertical) {
                float h = r.height * f;
                bool fromTop = m_FillOrigin == static_cast<int>(eOriginVertical::Top);
                UiRect part{r.x, fromTop ? r.y + r.height - h : r.y, r.width, h};
                glm::vec2 u0 = uvAt(uv, 0.f, fromTop ? 1.f - f : 0.f), u1 = uvAt(uv, 1.f, fromTop ? 1.f : f);
                addQuad(list, state, part, {u0.x, u1.y, u1.x, u0.y}, color);
            } else {
                std::vector<glm::vec2> pos, uvs;
                std::vector<std::uint32_t> idx;
                RadialFill(r, uv, f, m_FillOrigin, m_FillClockwise, pos, uvs, idx);
                if (idx.empty()) return;
                std::vector<UiVertex> verts;
                verts.reserve(pos.size());
                // Point i keeps its index, so the fan's indices remain valid for these vertices.
                for (std::size_t i = 0; i < pos.size(); ++i) verts.push_back({state.ToScreen(pos[i]), uvs[i], color});
                list.AddTriangles(m_Sprite ? m_Sprite->Texture() : nullptr, m_Sprite ? m_Sprite->TextureVersion() : 0, verts,
                                  idx, state.clipped ? &state.clipRect : nullptr);
            }
            return;
        }
        default:
            addQuad(list, state, r, uv, color);
    }
}

}  // namespace engine::ui

/*
 * Turns a sprite into a square bitmap once and offers it to the render system as a world
 * billboard. Prepare builds the bitmap when it is stale, optionally filling the inside of an
 * outline, and BuildWorldDrawList hands out a pointer to it with a version number. The component
 * registers itself as a world source while enabled and must leave before it is destroyed, since
 * the renderer is given its raw pointer.
 */
#include "game/presentation/SpriteBillboard.h"

#include <algorithm>
#include <vector>

#include "engine/content/Archive.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Sprite.h"

namespace GameplayLogic {

void SpriteBillboard::Serialize(engine::Archive& a) {
    // The fields below shape the picture, so the next Prepare has to build it again.
    m_pictureDrawn = false;
    a("m_Sprite", m_Sprite);
    a("m_Size", m_Size);
    a("m_Pivot", m_Pivot);
    a("m_Color", m_Color);
    a("m_FillInside", m_FillInside);
    a("m_OutlineColor", m_OutlineColor);
    a("m_FillColor", m_FillColor);
}

void SpriteBillboard::Awake() { Prepare(); }

void SpriteBillboard::Prepare() {
    if (!m_pictureDrawn) rebuild();
}

void SpriteBillboard::OnEnable() { joinRenderer(); }
void SpriteBillboard::OnDisable() { leaveRenderer(); }
void SpriteBillboard::OnDestroy() { leaveRenderer(); }
// Retries each frame in case the render system was not there at OnEnable; once joined, this
// returns at once.
void SpriteBillboard::LateUpdate() { joinRenderer(); }

void SpriteBillboard::SetSprite(engine::ui::Sprite* sprite) {
    m_Sprite = sprite;
    rebuild();
}

float SpriteBillboard::WorldSize() const { return m_Size * GetNode()->LossyScale().x; }

void SpriteBillboard::BuildWorldDrawList(engine::WorldDrawList& list) {
    if (!IsActiveAndEnabled() || m_picture.Empty()) return;
    engine::Billboard b;
    const engine::Node* node = GetNode();
    b.size = WorldSize();
    // Moves the centre so that the pivot lands on the node: with size 2 and pivot (0.5, 0), the
    // centre sits 1 unit above it.
    b.position = node->Position() + (node->Right() * (0.5f - m_Pivot.x) + node->Up() * (0.5f - m_Pivot.y)) * b.size;
    b.color = m_Color;
    b.texture = &m_picture;
    b.layer = GetNode()->Layer();
    // The bitmap's address stays the same across rebuilds, so the version is what shows that its
    // pixels changed.
    b.textureVersion = m_pictureVersion;
    list.billboards.push_back(b);
}

void SpriteBillboard::rebuild() {
    m_picture = engine::Bitmap();
    ++m_pictureVersion;
    // Set even when the sprite is missing, so repeated Prepare calls do not repeat the warning.
    m_pictureDrawn = true;
    if (!m_Sprite) {
        engine::Log::Warning("SpriteBillboard {0} has no sprite to draw", GetNode() ? GetNode()->Name() : "");
        return;
    }
    const engine::Bitmap& pixels = m_Sprite->Pixels();
    m_picture = SquarePadded(m_FillInside ? FillOutline(pixels, m_OutlineColor, m_FillColor) : pixels);
}

engine::Bitmap SpriteBillboard::SquarePadded(const engine::Bitmap& source) {
    const int side = std::max(source.width, source.height);
    if (source.Empty() || source.width == source.height) return source;
    engine::Bitmap out(side, side);
    // Centres the source: 5 by 2 pixels in a side of 5 gives offsets 0 and 1, with the odd spare
    // row after the image.
    const int ox = (side - source.width) / 2, oy = (side - source.height) / 2;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) out.Set(x + ox, y + oy, source.At(x, y));
    return out;
}

void SpriteBillboard::joinRenderer() {
    if (m_renderer || !IsActiveAndEnabled()) return;
    if (auto* renderer = engine::Runtime::GetSystem<engine::RenderSystem>()) {
        renderer->AddWorldSource(this);
        m_renderer = renderer;
    }
}

void SpriteBillboard::leaveRenderer() {
    if (m_renderer) m_renderer->RemoveWorldSource(this);
    // Clearing the pointer lets OnDestroy follow OnDisable without a second removal, and lets a
    // later enable join again.
    m_renderer = nullptr;
}

// Recolours by alpha alone; the source's own colours are ignored. Open pixels the border flood
// cannot reach count as inside, so a gap in the outline lets the flood in and leaves the shape
// unfilled.
engine::Bitmap SpriteBillboard::FillOutline(const engine::Bitmap& source, glm::vec4 outline, glm::vec4 fill) {
    const int w = source.width, h = source.height;
    engine::Bitmap out(w, h);
    if (source.Empty()) return out;
    // Pixels faint enough to see through count as open; the flood from the border finds the outside.
    constexpr std::uint8_t k_Open = 96;
    std::vector<std::uint8_t> outside(static_cast<std::size_t>(w) * h, 0);
    std::vector<int> stack;
    auto push = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const std::size_t i = static_cast<std::size_t>(y) * w + x;
        if (outside[i] || source.At(x, y).a >= k_Open) return;
        // Marked before it is pushed, so a pixel enters the stack at most once and the loop ends.
        outside[i] = 1;
        stack.push_back(static_cast<int>(i));
    };
    for (int x = 0; x < w; ++x) push(x, 0), push(x, h - 1);
    for (int y = 0; y < h; ++y) push(0, y), push(w - 1, y);
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int x = i % w, y = i / w;
        // Only the four direct neighbours are tried, so outline pixels touching at corners still
        // hold the flood back.
        push(x + 1, y), push(x - 1, y), push(x, y + 1), push(x, y - 1);
    }
    // Clamping prevents wrap-around, and adding 0.5 rounds to nearest: 0.5 becomes 128.
    auto toBytes = [](glm::vec4 c) { return glm::u8vec4(glm::clamp(c, 0.f, 1.f) * 255.f + 0.5f); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float coverage = source.At(x, y).a / 255.f;
            // Outline pixels of alpha 96 or more count as inside too. An inside pixel of alpha 51
            // has coverage 0.2 and becomes one fifth outline, four fifths fill.
            const bool inside = !outside[static_cast<std::size_t>(y) * w + x];
            // Inside: the outline blended over the fill; outside: the outline's own coverage.
            glm::vec4 c = inside ? glm::mix(fill, glm::vec4(glm::vec3(outline), 1.f), coverage)
                                 : glm::vec4(glm::vec3(outline), outline.a * coverage);
            // The mix above treated the outline as opaque, so alpha is blended again from both
            // colours' real alphas.
            if (inside) c.a = glm::mix(fill.a, outline.a, coverage);
            out.Set(x, y, toBytes(c));
        }
    }
    return out;
}

}  // namespace GameplayLogic

TT_REGISTER_COMPONENT(GameplayLogic::SpriteBillboard)

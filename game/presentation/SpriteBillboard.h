#pragma once
#include <glm/glm.hpp>

#include <cstdint>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/render/Bitmap.h"
#include "engine/render/WorldDrawList.h"

namespace engine {
class RenderSystem;
}
namespace engine::ui {
class Sprite;
}

namespace GameplayLogic {

// Draws a sprite as a camera-facing picture at its node in the 3D scene, its width following
// the node's scale. An outline glyph can be drawn filled: every pixel the outline encloses
// takes the fill colour and the outline keeps its own, so a line icon reads on any background.
class SpriteBillboard : public engine::Behaviour, public engine::WorldDrawSource {
    TT_TYPE(SpriteBillboard)
public:
    void Serialize(engine::Archive& a) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Joins the renderer when it came up after this picture was enabled.
    void LateUpdate() override;

    void BuildWorldDrawList(engine::WorldDrawList& list) override;

    // The picture as it is drawn (the sprite's pixels, filled when asked); empty without a sprite.
    const engine::Bitmap& Picture() const { return m_picture; }
    // Width in world units at the node's current scale.
    float WorldSize() const;
    void SetSprite(engine::ui::Sprite* sprite);
    // Draws the picture now if it is not drawn yet, so waking up later draws nothing.
    void Prepare();
    engine::ui::Sprite* GetSprite() const { return m_Sprite; }
    // Look set from code before the sprite (the next SetSprite draws with it).
    void SetLook(float size, bool fillInside, glm::vec4 outline, glm::vec4 fill) {
        m_Size = size;
        m_FillInside = fillInside;
        m_OutlineColor = outline;
        m_FillColor = fill;
        m_pictureDrawn = false;
    }

    // The picture centred on a square of its larger side, as billboards are square.
    static engine::Bitmap SquarePadded(const engine::Bitmap& source);
    // Fills the inside of an outline picture: pixels not reachable from the border through
    // transparent pixels become `fill`, the outline's pixels are tinted `outline`.
    static engine::Bitmap FillOutline(const engine::Bitmap& source, glm::vec4 outline, glm::vec4 fill);

private:
    void rebuild();
    void joinRenderer();
    void leaveRenderer();

    engine::ui::Sprite* m_Sprite = nullptr;
    float m_Size = 1.f;                    // world units, full width at scale 1
    // The point of the picture that sits on the node (0..1 from its bottom-left), in the node's own plane.
    glm::vec2 m_Pivot{0.5f, 0.5f};
    glm::vec4 m_Color{1.f};                // tint of the whole picture
    bool m_FillInside = false;
    glm::vec4 m_OutlineColor{0.f, 0.f, 0.f, 1.f};
    glm::vec4 m_FillColor{1.f};

    engine::Bitmap m_picture;
    std::uint32_t m_pictureVersion = 1;
    // The picture shows the current sprite and look (cleared when either is set anew).
    bool m_pictureDrawn = false;
    engine::RenderSystem* m_renderer = nullptr;
};

}  // namespace GameplayLogic

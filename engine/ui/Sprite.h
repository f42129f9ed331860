#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/Enum.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine::ui {

// A picture for UI images: a shape rasterised anti-aliased at a pixel size (rounded rectangle,
// circle, ring, each with optional border and vertical gradient), an icon-font glyph, or a PNG.
// Rounded rectangles carry 9-slice borders so that sliced images stretch without bending corners.
// Pictures up to SpriteAtlas::kMaxSide pixels are packed into the shared sprite atlas the first
// time they are drawn, so images of different sprites draw in one call and sprites that are
// never drawn (headless runs) take no atlas room; larger ones keep a texture of their own.
//   {"type": "Sprite", "shape": "roundedRect", "width": 128, "height": 128, "cornerRadius": 32}
class Sprite : public Asset {
    TT_TYPE(Sprite)
public:
    enum class eShape { RoundedRect, Circle, Ring, Glyph, File };

    void Serialize(Archive& a) override;
    void OnLoaded() override { Build(); }

    // Shape parameters (pixels); call Build() after changing them in code.
    eShape m_Shape = eShape::RoundedRect;
    int m_Width = 64;
    int m_Height = 64;
    float m_CornerRadius = 16.f;
    float m_Thickness = 8.f;          // rings
    glm::vec4 m_Color{1.f};
    glm::vec4 m_GradientTop{1.f};     // multiplies the fill colour at the top edge ...
    glm::vec4 m_GradientBottom{1.f};  // ... and at the bottom edge
    float m_BorderWidth = 0.f;
    glm::vec4 m_BorderColor{0.f, 0.f, 0.f, 1.f};
    int m_Codepoint = 0;              // glyph sprites: icon-font codepoint
    int m_GlyphSize = 64;             // glyph sprites: pixel size
    std::string m_File;               // PNG sprites: path relative to this asset's folder
    glm::vec4 m_Border{0.f};          // 9-slice left, bottom, right, top in pixels (PNG: as authored)
    float m_PixelsPerUnit = 1.f;      // sprite pixels per canvas unit for sliced borders

    // Rebuilds the picture from the parameters above.
    void Build();

    // The texture the sprite draws from: its atlas page, or its own pixels.
    const engine::Bitmap* Texture() const;
    std::uint32_t TextureVersion() const;
    // Texture coordinates u0, v0 (top), u1, v1 (bottom) of this sprite inside its texture.
    glm::vec4 UvRect() const;
    // Whether the sprite draws from a page of the shared atlas.
    bool InAtlas() const;
    glm::vec2 PixelSize() const;
    glm::vec4 Border() const { return m_Border; }
    bool HasBorder() const { return m_Border != glm::vec4(0.f); }
    float PixelsPerUnit() const { return m_PixelsPerUnit > 0.f ? m_PixelsPerUnit : 1.f; }
    // The rasterised pixels (also when packed into an atlas).
    const engine::Bitmap& Pixels() const {
        ensurePicture();
        return m_image;
    }

    // Draws from a texture of the caller's from now on (at `uv`), leaving the shared atlas; the
    // next Build() packs it into the shared atlas again.
    void UseAtlas(const engine::Bitmap* atlas, std::uint32_t version, glm::vec4 uv);

    // Shapes built in code.
    static std::unique_ptr<Sprite> RoundedRect(int width, int height, float cornerRadius, glm::vec4 color = glm::vec4(1.f),
                                               float borderWidth = 0.f, glm::vec4 borderColor = {0, 0, 0, 1});
    static std::unique_ptr<Sprite> Circle(int diameter, glm::vec4 color = glm::vec4(1.f));
    static std::unique_ptr<Sprite> Ring(int diameter, float thickness, glm::vec4 color = glm::vec4(1.f));
    static std::unique_ptr<Sprite> IconGlyph(int codepoint, int pixelSize);

    // Rasterises a shape into an image (exposed for tests and tools).
    static engine::Bitmap Rasterize(const Sprite& params);

private:
    void loadFile() const;
    // Puts the picture into the shared atlas when it is not there yet or was rebuilt since (in
    // place when its size is unchanged).
    void pack() const;
    // Rasterises, draws or loads m_image from the parameters.
    void buildPicture() const;
    // Pictures are made when first needed, so runs that never draw (headless) never rasterise.
    void ensurePicture() const;

    mutable engine::Bitmap m_image;
    mutable bool m_pictureDirty = true;
    const engine::Bitmap* m_texture = nullptr;
    std::uint32_t m_textureVersion = 1;
    glm::vec4 m_uv{0.f, 0.f, 1.f, 1.f};
    // Packing happens on first use, from the const accessors.
    mutable SpriteAtlas::Lease m_lease;
    mutable bool m_stale = false;  // rebuilt since it was packed
};

}  // namespace engine::ui

TT_ENUM(engine::ui::Sprite::eShape, {engine::ui::Sprite::eShape::RoundedRect, "roundedRect"},
        {engine::ui::Sprite::eShape::Circle, "circle"}, {engine::ui::Sprite::eShape::Ring, "ring"},
        {engine::ui::Sprite::eShape::Glyph, "glyph"}, {engine::ui::Sprite::eShape::File, "file"})

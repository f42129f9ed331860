#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/Enum.h"
#include "engine/content/TypeRegistry.h"
#include "engine/render/GpuResource.h"
#include "engine/render/Bitmap.h"

namespace engine {

enum class TexturePattern { Solid, Stripes, Checker, Dots, Gradient };

// A picture for materials: a procedural pattern or a PNG file. Content:
// {"type":"Texture","pattern":"stripes","color":"#ffd6e0","color2":"#ffffff","count":6}
// or {"type":"Texture","file":"cars/red.png"} (relative to the asset's own folder).
class Texture : public Asset {
    TT_TYPE(Texture)
public:
    Texture() = default;
    explicit Texture(Bitmap image) { SetBitmap(std::move(image)); }

    TexturePattern pattern = TexturePattern::Solid;
    glm::vec4 color{1.f};
    glm::vec4 color2{1.f};
    glm::ivec2 size{64, 64};
    int count = 4;          // stripes, checker cells or dots across the picture
    float fill = 0.5f;      // share of a stripe or of a dot cell covered by `color`
    bool vertical = false;  // stripes and gradient run along y instead of x
    bool nearest = false;   // sample without filtering (pixel-art patterns)
    std::string file;

    // Rebuilds the picture from the pattern fields above.
    void Generate();
    // Loads a PNG (or any stb_image format); false and one log line when it cannot.
    bool LoadFile(const std::string& path);
    void SetBitmap(Bitmap image);
    const Bitmap& GetBitmap() const {
        if (m_generatePending) const_cast<Texture*>(this)->Generate();
        return m_image;
    }
    std::uint32_t Version() const { return m_version; }

    void Serialize(Archive& archive) override;
    void OnLoaded() override;

    GpuResource* Gpu() const { return m_gpu.get(); }
    void SetGpu(std::unique_ptr<GpuResource> gpu) const { m_gpu = std::move(gpu); }

private:
    Bitmap m_image;
    // Patterns loaded from content are drawn when first needed, so headless runs never draw them.
    bool m_generatePending = false;
    std::uint32_t m_version = 0;
    mutable std::unique_ptr<GpuResource> m_gpu;
};

}  // namespace engine

TT_ENUM(engine::TexturePattern, {engine::TexturePattern::Solid, "solid"}, {engine::TexturePattern::Stripes, "stripes"},
        {engine::TexturePattern::Checker, "checker"}, {engine::TexturePattern::Dots, "dots"},
        {engine::TexturePattern::Gradient, "gradient"})

#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

class Texture;

// Named shader properties (colours, floats, textures) of the toon shader. Content names the
// properties directly: {"type":"Material","_Color":"#ffb3c1","_AlbedoMap":"tex/dots.json"}.
// Renderers share a material until one asks for its own instance (MeshRenderer::GetMaterial).
class Material : public Asset {
    TT_TYPE(Material)
public:
    // Property names the toon shader reads.
    static constexpr const char* kColor = "_Color";                  // albedo tint
    static constexpr const char* kAlbedoMap = "_AlbedoMap";          // colour map (white if none)
    static constexpr const char* kSpecularColor = "_SpecularColor";  // highlight colour (black: none)
    static constexpr const char* kGoochDarkColor = "_GoochDarkColor";  // colour the shadowed side leans to
    static constexpr const char* kSaturation = "_Saturation";        // 0 grey .. 1 authored .. >1 vivid
    static constexpr const char* kBrightness = "_Brightness";        // multiplier, 1 = as lit
    static constexpr const char* kShininess = "_Shininess";          // highlight tightness
    static constexpr const char* kBands = "_Bands";                  // diffuse steps (0: smooth)
    static constexpr const char* kRimColor = "_RimColor";            // soft edge light (alpha = strength)
    static constexpr const char* kEmission = "_Emission";            // 0 lit .. 1 unlit

    Material();

    void SetColor(std::string_view name, const glm::vec4& value);
    glm::vec4 GetColor(std::string_view name) const;  // (0,0,0,0) when absent
    bool HasColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;  // 0 when absent
    bool HasFloat(std::string_view name) const;
    void SetTexture(std::string_view name, const Texture* texture);
    const Texture* GetTexture(std::string_view name) const;  // null when absent
    bool HasTexture(std::string_view name) const;

    // Shorthands for `_Color` and `_AlbedoMap`.
    glm::vec4 Color() const { return GetColor(kColor); }
    void SetMainColor(const glm::vec4& c) { SetColor(kColor, c); }
    const Texture* MainTexture() const { return GetTexture(kAlbedoMap); }

    // A copy with the same properties; it remembers the material it was made from.
    std::unique_ptr<Material> Clone() const;
    const Material* Original() const { return m_original; }
    const std::string& DisplayName() const { return m_displayName; }
    // Bumped on every property change.
    std::uint32_t Version() const { return m_version; }
    // Stable per material object; the renderer sorts and batches by it.
    std::uint64_t SortId() const { return m_sortId; }

    const std::vector<std::pair<std::string, glm::vec4>>& Colors() const { return m_colors; }
    const std::vector<std::pair<std::string, float>>& Floats() const { return m_floats; }
    const std::vector<std::pair<std::string, const Texture*>>& Textures() const { return m_textures; }

    void Serialize(Archive& archive) override;

private:
    std::vector<std::pair<std::string, glm::vec4>> m_colors;
    std::vector<std::pair<std::string, float>> m_floats;
    std::vector<std::pair<std::string, const Texture*>> m_textures;
    const Material* m_original = nullptr;
    std::string m_displayName;
    std::uint32_t m_version = 1;
    std::uint64_t m_sortId;
};

}  // namespace engine

#pragma once

namespace GameplayLogic::Matching::ClothMatching {

// The colour properties of the shared toon material that game code writes.
class ToonMaterialNaming {
public:
    static constexpr const char* Albedo = "_AlbedoMap";
    static constexpr const char* Specular = "_SpecularColor";
    static constexpr const char* DarkShadow = "_GoochDarkColor";
    static constexpr const char* Saturation = "_Saturation";
    static constexpr const char* Brightness = "_Brightness";
};

}  // namespace GameplayLogic::Matching::ClothMatching

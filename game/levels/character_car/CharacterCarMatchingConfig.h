#pragma once
#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"
#include "game/levels/vehicles/IVehicleTextureProvider.h"
#include "game/matching/IColourSymbolProvider.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace GameplayLogic::Matching::CharacterCarMatching {

// One character colour: the loaded asset's identity is the kind; its material dresses the
// character and its texture paints the car that character enters first.
class CharacterCarMatchingConfig : public engine::Asset, public VehicleReceiverLogic::IVehicleTextureProvider,
    public IColourSymbolProvider {
    TT_TYPE(CharacterCarMatchingConfig)
public:
    const engine::Material* CharacterMaterial = nullptr;

    const engine::Texture* VehicleReceiverTexture() const override { return m_VehicleReceiverTexture; }
    void SetVehicleReceiverTexture(const engine::Texture* texture) { m_VehicleReceiverTexture = texture; }

    engine::ui::Sprite* ColourSymbol() const override { return m_Symbol; }

    void Serialize(engine::Archive& a) override;
    void CheckContent(engine::ContentReport& report) const override;

private:
    engine::ui::Sprite* m_Symbol = nullptr;
    const engine::Texture* m_VehicleReceiverTexture = nullptr;
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching

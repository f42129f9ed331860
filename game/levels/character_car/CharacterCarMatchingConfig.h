#pragma once
#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"
#include "game/levels/vehicles/IVehicleTextureProvider.h"

namespace engine {
class Material;
class Texture;
}  // namespace engine

namespace GameplayLogic::Matching::CharacterCarMatching {

// One character colour: the loaded asset's identity is the kind; its material dresses the
// character and its texture paints the car that character enters first.
class CharacterCarMatchingConfig : public engine::Asset, public VehicleReceiverLogic::IVehicleTextureProvider {
    TT_TYPE(CharacterCarMatchingConfig)
public:
    const engine::Material* CharacterMaterial = nullptr;

    const engine::Texture* VehicleReceiverTexture() const override { return m_VehicleReceiverTexture; }
    void SetVehicleReceiverTexture(const engine::Texture* texture) { m_VehicleReceiverTexture = texture; }

    void Serialize(engine::Archive& a) override;
    void CheckContent(engine::ContentReport& report) const override;

private:
    const engine::Texture* m_VehicleReceiverTexture = nullptr;
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching

#pragma once
#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"
#include "game/levels/vehicles/IVehicleTextureProvider.h"
#include "game/matching/IColourSymbolProvider.h"

namespace engine {
class Texture;
}

namespace GameplayLogic::Matching::CarTruckMatching {

// One car colour: the loaded asset's identity is the kind, its textures paint cars and trucks.
class CarTruckMatchingConfig : public engine::Asset, public VehicleReceiverLogic::IVehicleTextureProvider,
    public IColourSymbolProvider {
    TT_TYPE(CarTruckMatchingConfig)
public:
    // The colour map of cars of this colour.
    const engine::Texture* CarTexture = nullptr;

    const engine::Texture* VehicleReceiverTexture() const override { return m_VehicleReceiverTexture; }

    engine::ui::Sprite* ColourSymbol() const override { return m_Symbol; }

    void Serialize(engine::Archive& a) override;
    void CheckContent(engine::ContentReport& report) const override;

    // Both textures at once (tests and code-built content).
    void SetTextures(const engine::Texture* carTexture, const engine::Texture* truckTexture) {
        CarTexture = carTexture;
        m_VehicleReceiverTexture = truckTexture;
    }

private:
    engine::ui::Sprite* m_Symbol = nullptr;
    // The colour map a truck takes when a car of this colour is loaded first.
    const engine::Texture* m_VehicleReceiverTexture = nullptr;
};

}  // namespace GameplayLogic::Matching::CarTruckMatching

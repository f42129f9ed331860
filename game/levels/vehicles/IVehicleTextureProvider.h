#pragma once

namespace engine {
class Texture;
}

namespace GameplayLogic::Matching::VehicleReceiverLogic {

// A kind that paints the vehicle it is loaded into first.
class IVehicleTextureProvider {
public:
    virtual ~IVehicleTextureProvider() = default;
    // The colour map a vehicle holding this kind takes (null leaves the body's own).
    virtual const engine::Texture* VehicleReceiverTexture() const = 0;
};

}  // namespace GameplayLogic::Matching::VehicleReceiverLogic

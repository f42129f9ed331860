#include "game/levels/car_truck/CarTruckMatchingConfig.h"

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace GameplayLogic::Matching::CarTruckMatching {

void CarTruckMatchingConfig::Serialize(engine::Archive& a) {
    a("CarTexture", CarTexture);
    a("VehicleReceiverTexture", m_VehicleReceiverTexture);
    a("Symbol", m_Symbol);
}

void CarTruckMatchingConfig::CheckContent(engine::ContentReport& report) const {
    // Without them a car or a truck of this colour keeps its washed-out look.
    if (!CarTexture) report.Problem("a car colour needs a CarTexture");
    if (!m_VehicleReceiverTexture) report.Problem("a car colour needs a VehicleReceiverTexture");
    // Colour-blind players tell the colours apart by this shape.
    if (!m_Symbol) report.Problem("a car colour needs a Symbol");
}

}  // namespace GameplayLogic::Matching::CarTruckMatching

TT_REGISTER_ASSET(GameplayLogic::Matching::CarTruckMatching::CarTruckMatchingConfig)

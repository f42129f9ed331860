#include "game/input/LayerData.h"

#include <bit>

#include "engine/core/Log.h"

namespace SDK::InputLogic::DragAndInteract {

void LayerData::Serialize(engine::Archive& a) {
    a("LayerMask", LayerMask);
    if (a.IsLoading()) setupLayerInt();
}

void LayerData::setupLayerInt() {
    if (LayerMask == 0) {
        // log2(0) has no value: the default layer is the only safe index.
        engine::Log::Warning("LayerData: an empty layer mask has no layer index, using layer 0");
        LayerInt = 0;
        return;
    }
    LayerInt = static_cast<int>(std::bit_width(LayerMask)) - 1;
}

}  // namespace SDK::InputLogic::DragAndInteract

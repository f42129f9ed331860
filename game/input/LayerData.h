#pragma once
#include <cstdint>

#include "engine/content/Archive.h"

namespace SDK::InputLogic::DragAndInteract {

// One physics layer, as a mask for ray casts and as an index for putting a node on it.
class LayerData {
public:
    std::uint32_t LayerMask = 0;
    int LayerInt = 0;

    // Content authors the mask only; the index follows from it whenever the record is loaded.
    void Serialize(engine::Archive& a);

private:
    // Base-2 logarithm of the mask, truncated: the index of a single-layer mask.
    void setupLayerInt();
};

}  // namespace SDK::InputLogic::DragAndInteract

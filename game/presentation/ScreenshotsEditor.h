#pragma once
#include "engine/content/Asset.h"
#include "engine/content/TypeRegistry.h"

namespace SDK::Utilities::Screenshots {

// A data asset for store-picture tooling; the game itself reads nothing from it.
class ScreenshotsEditor : public engine::Asset {
    TT_TYPE(ScreenshotsEditor)
};

}  // namespace SDK::Utilities::Screenshots

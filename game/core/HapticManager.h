#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/platform/Platform.h"
#include "game/core/Singleton.h"

namespace SDK {

// Forwards short vibrations to the platform while vibration is switched on.
class HapticManager : public Patterns::Singleton<HapticManager> {
    TT_TYPE(HapticManager)
public:
    // The two flags only matter to platforms with several haptic paths; ours has one.
    void Haptic(engine::HapticType type, bool defaultToRegularVibrate = false, bool allowVibrationOnLegacyDevices = true);
    // One plain vibration.
    void DummyFunction();
};

}  // namespace SDK

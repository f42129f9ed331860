#include "game/core/HapticManager.h"

#include "game/core/StorageManager.h"

namespace SDK {

void HapticManager::Haptic(engine::HapticType type, bool defaultToRegularVibrate, bool allowVibrationOnLegacyDevices) {
    // Read at every call: the switch may have changed since the last one.
    if (!Savings::StorageManager::Instance()->Vibration().IsOn()) return;
    if (engine::Platform* platform = engine::Platform::Current()) platform->Vibrate(type);
}

void HapticManager::DummyFunction() {
    if (engine::Platform* platform = engine::Platform::Current()) platform->Vibrate(engine::HapticType::Medium);
}

}  // namespace SDK

TT_REGISTER_COMPONENT(SDK::HapticManager)

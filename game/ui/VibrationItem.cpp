/*
 * Points the shared switch logic at the stored vibration record; with no storage manager it
 * returns null, which SettingsItem checks for.
 */
#include "game/ui/VibrationItem.h"

#include "game/core/StorageManager.h"

namespace SDK::Ui::Settings {

Savings::AudioDataBase* VibrationItem::m_AudioData() const {
    Savings::StorageManager* storage = Savings::StorageManager::Instance();
    return storage ? &storage->Vibration() : nullptr;
}

}  // namespace SDK::Ui::Settings

TT_REGISTER_COMPONENT(SDK::Ui::Settings::VibrationItem)

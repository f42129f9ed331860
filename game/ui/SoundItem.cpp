/*
 * Points the shared switch logic at the stored sound record, or at none when there is no storage
 * manager.
 */
#include "game/ui/SoundItem.h"

#include "game/core/StorageManager.h"

namespace SDK::Ui::Settings {

Savings::AudioDataBase* SoundItem::m_AudioData() const {
    Savings::StorageManager* storage = Savings::StorageManager::Instance();
    return storage ? &storage->Sound() : nullptr;
}

}  // namespace SDK::Ui::Settings

TT_REGISTER_COMPONENT(SDK::Ui::Settings::SoundItem)

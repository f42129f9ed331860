/*
 * Points the shared settings switch at the stored music data, or at null when there is no storage
 * manager.
 */
#include "game/ui/MusicItem.h"

#include "game/core/StorageManager.h"

namespace SDK::Ui::Settings {

Savings::AudioDataBase* MusicItem::m_AudioData() const {
    Savings::StorageManager* storage = Savings::StorageManager::Instance();
    return storage ? &storage->Music() : nullptr;
}

}  // namespace SDK::Ui::Settings

TT_REGISTER_COMPONENT(SDK::Ui::Settings::MusicItem)

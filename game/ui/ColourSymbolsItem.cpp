/*
 * Points the inherited settings switch at the stored colour symbols data, or at null while no
 * storage manager exists.
 */
#include "game/ui/ColourSymbolsItem.h"

#include "game/core/StorageManager.h"

namespace SDK::Ui::Settings {

Savings::AudioDataBase* ColourSymbolsItem::m_AudioData() const {
    Savings::StorageManager* storage = Savings::StorageManager::Instance();
    return storage ? &storage->ColourSymbols() : nullptr;
}

}  // namespace SDK::Ui::Settings

TT_REGISTER_COMPONENT(SDK::Ui::Settings::ColourSymbolsItem)

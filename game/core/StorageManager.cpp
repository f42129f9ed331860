/*
 * Adds the first-opening flag and a JSON saver to the preference service.
 */
#include "game/core/StorageManager.h"

namespace SDK::Savings {

bool StorageManager::IsFirstOpenAfterCompletion() { return GetBool(m_FirstOpeningPath, false); }

void StorageManager::SetOpeningState(bool state) { SetBool(m_FirstOpeningPath, state); }

JsonSaver& StorageManager::Saver() {
    // Owned here, so the returned reference must not outlive this object.
    if (!m_Saver) m_Saver = std::make_unique<JsonSaver>(this);
    return *m_Saver;
}

}  // namespace SDK::Savings

TT_REGISTER_COMPONENT(SDK::Savings::StorageManager)

/*
 * Applies the stored audio settings through the base class, then starts the default soundtrack.
 */
#include "game/core/SoundManager.h"

namespace SDK {

void SoundManager::OnAwakeEvent() {
    SoundManagerBase::OnAwakeEvent();
    PlayMusic();
}

}  // namespace SDK

TT_REGISTER_COMPONENT(SDK::SoundManager)

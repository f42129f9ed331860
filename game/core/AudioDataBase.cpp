#include "game/core/AudioDataBase.h"

#include "engine/prefs/Prefs.h"

namespace SDK::Savings {

bool AudioDataBase::IsOn() const {
    if (!engine::Prefs::HasKey(m_SavingName)) return m_DefaultOn;
    // Only exactly 1 is on: any other stored number reads as off.
    return engine::Prefs::GetInt(m_SavingName, 1) == 1;
}

void AudioDataBase::SetIsOn(bool on) {
    engine::Prefs::SetInt(m_SavingName, on ? 1 : 0);
    onValueChanged.Invoke();
}

}  // namespace SDK::Savings

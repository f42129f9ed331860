#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/ui/SettingsItem.h"

namespace SDK::Ui::Settings {

// The sound switch of the settings panel.
class SoundItem : public SettingsItem {
    TT_TYPE(SoundItem)
protected:
    Savings::AudioDataBase* m_AudioData() const override;
};

}  // namespace SDK::Ui::Settings

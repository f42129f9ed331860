#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/ui/SettingsItem.h"

namespace SDK::Ui::Settings {

// The vibration switch of the settings panel.
class VibrationItem : public SettingsItem {
    TT_TYPE(VibrationItem)
protected:
    Savings::AudioDataBase* m_AudioData() const override;
};

}  // namespace SDK::Ui::Settings

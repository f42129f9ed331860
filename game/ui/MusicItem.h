#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/ui/SettingsItem.h"

namespace SDK::Ui::Settings {

// The music switch of the settings panel.
class MusicItem : public SettingsItem {
    TT_TYPE(MusicItem)
protected:
    Savings::AudioDataBase* m_AudioData() const override;
};

}  // namespace SDK::Ui::Settings

#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/ui/SettingsItem.h"

namespace SDK::Ui::Settings {

// The colour symbols switch of the settings panel.
class ColourSymbolsItem : public SettingsItem {
    TT_TYPE(ColourSymbolsItem)
protected:
    Savings::AudioDataBase* m_AudioData() const override;
};

}  // namespace SDK::Ui::Settings

#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/core/AudioDataBase.h"

namespace SDK::Ui::Settings {

// One switch of the settings panel: a tap flips its stored on/off setting, and the icon shows
// the setting with the on or off picture in the configured colours.
class SettingsItem : public engine::Behaviour {
public:
    void Serialize(engine::Archive& a) override;
    // The child "Icon" and its own button.
    void setRefs() override;
    void OnEnable() override;

    engine::ui::Image* Icon() const { return m_Icon.Get(); }
    engine::ui::Button* Button() const { return m_Button.Get(); }
    engine::ui::Sprite* IconSpriteOn() const { return m_IconSpriteOn; }
    engine::ui::Sprite* IconSpriteOff() const { return m_IconSpriteOff; }

protected:
    void Awake() override;
    // The on/off record this switch controls.
    virtual Savings::AudioDataBase* m_AudioData() const = 0;

private:
    void onTap();
    void updateVisual();

    engine::Handle<engine::ui::Image> m_Icon;
    engine::Handle<engine::ui::Button> m_Button;
    engine::ui::Sprite* m_IconSpriteOff = nullptr;
    engine::ui::Sprite* m_IconSpriteOn = nullptr;
};

}  // namespace SDK::Ui::Settings

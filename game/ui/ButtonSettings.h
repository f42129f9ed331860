#pragma once
#include <functional>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace SDK::Ui::Settings {

// The cog on the start screen: toggles the settings panel, locked while the panel animates,
// hidden while a level is played.
class ButtonSettings : public engine::Behaviour {
    TT_TYPE(ButtonSettings)
public:
    // The first button on it or below, the child "Icon" and its own image.
    void setRefs() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::ui::Button* Button() const { return m_Button.Get(); }
    engine::Node* Icon() const { return m_Icon.Get(); }
    engine::ui::Image* Image() const { return m_Image.Get(); }

private:
    void onTap();
    void open();
    void close();
    void onPanelOpened();
    void onPanelClosed();
    void show();
    void hide();
    void setVisual(bool on);

    engine::Handle<engine::ui::Button> m_Button;
    engine::Handle<engine::Node> m_Icon;
    engine::Handle<engine::ui::Image> m_Image;
    void (ButtonSettings::*onTapAction)() = &ButtonSettings::open;
};

}  // namespace SDK::Ui::Settings

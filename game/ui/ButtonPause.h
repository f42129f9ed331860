#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

namespace SDK::Ui::HUD {

// The pause button on the level HUD: shown while a level is played, it opens the pause popup.
class ButtonPause : public engine::Behaviour {
    TT_TYPE(ButtonPause)
public:
    // The button on this node or below, and the child "Icon" that shows it.
    void setRefs() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::ui::Button* Button() const { return m_Button.Get(); }
    bool IsShown() const { return m_IsShown; }

private:
    void onTap();
    void show();
    void hide();
    void setVisual(bool on);

    engine::Handle<engine::ui::Button> m_Button;
    engine::Handle<engine::Node> m_Icon;
    bool m_IsShown = false;
};

}  // namespace SDK::Ui::HUD

#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

namespace SDK::Ui::HUD {

// The level title at the top of the screen: hidden from load until the level starts, shown
// while it is played, hidden again when it is won or lost.
class HudManager : public Patterns::Singleton<HudManager> {
    TT_TYPE(HudManager)
public:
    static constexpr const char* k_LevelStringFormat = "Level {0}";

    // The child text named "LevelDisplay".
    void setRefs() override;
    void OnEnable() override;

    engine::ui::Text* LevelDisplay() const { return m_LevelDisplay.Get(); }

protected:
    void OnAwakeEvent() override;
    void OnDisable() override;

private:
    void setLevel(int level);
    void show();
    void hide();

    engine::Handle<engine::ui::Text> m_LevelDisplay;
};

}  // namespace SDK::Ui::HUD

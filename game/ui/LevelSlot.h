#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace SDK::Ui::StartLogic {

// One slot of the level strip: its number on a background, a highlight and a tick.
class LevelSlot : public engine::Behaviour {
    TT_TYPE(LevelSlot)
public:
    // The children "Display", "Background", "Focus" and "CompletedIcon".
    void setRefs() override;

    // Hides tick and highlight, shows the number and the background picture.
    void Init(int level, engine::ui::Sprite* background);
    void Completed();
    void Selected(engine::ui::Sprite* background);

    int Level() const { return m_Level; }
    engine::ui::Text* LevelDisplay() const { return m_LevelDisplay.Get(); }
    engine::ui::Image* Background() const { return m_Background.Get(); }
    engine::ui::Image* Focus() const { return m_Focus.Get(); }
    engine::Node* CompletedIcon() const { return m_CompletedIcon.Get(); }
    bool IsCompleted() const { return m_CompletedIcon && m_CompletedIcon->ActiveSelf(); }
    bool IsSelected() const { return m_Focus && m_Focus->GetNode()->ActiveSelf(); }

private:
    engine::Handle<engine::ui::Text> m_LevelDisplay;
    engine::Handle<engine::ui::Image> m_Background;
    engine::Handle<engine::ui::Image> m_Focus;
    engine::Handle<engine::Node> m_CompletedIcon;
    int m_Level = 0;
};

}  // namespace SDK::Ui::StartLogic

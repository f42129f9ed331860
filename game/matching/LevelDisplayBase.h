#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace GameplayLogic::Matching {

// Base of the in-level displays: a "Visual" part shown at level start when the level uses the
// display, hidden again when the level is won or lost, and a "TextDisplay" label.
class LevelDisplayBase : public engine::Behaviour {
public:
    // The descendants named "Visual" and "TextDisplay" (deep search).
    void setRefs() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Node* Visual() const { return m_Visual.Get(); }
    engine::ui::Text* TextDisplay() const { return m_TextDisplay.Get(); }
    bool NeedToShow() const { return m_NeedToShow; }

protected:
    virtual void show();
    void hide();

    engine::Handle<engine::Node> m_Visual;
    engine::Handle<engine::ui::Text> m_TextDisplay;
    bool m_NeedToShow = false;
};

}  // namespace GameplayLogic::Matching

#pragma once
#include <string>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace SDK::Ui::HUD {

// A short card in the middle of the screen saying what the level asks ("Fill 3 boxes"), shown
// when play starts and gone after a moment or at the first touch. The goal is picked by the
// icon the level's counter shows, so each level kind says its own goal with its own number.
class GoalCard : public engine::Behaviour {
    TT_TYPE(GoalCard)
public:
    struct Goal {
        engine::ui::Sprite* Icon = nullptr;
        std::string Text;     // "{0}" is the number the level counts
        std::string TextOne;  // the same for exactly one ("Fill 1 box"); empty: Text
        std::string Progress;  // how far play got: "{0}/{1} boxes"; empty: no progress line
        void Serialize(engine::Archive& a);
    };

    std::vector<Goal> m_Goals;
    float m_ShowTime = 2.2f;  // seconds on screen

    void Serialize(engine::Archive& a) override;
    // The child "Visual" (shown and hidden) and its deep child text "GoalText".
    void setRefs() override;
    void OnEnable() override;
    void OnDisable() override;

    bool IsShown() const;
    std::string ShownText() const;
    // The goal the current level would show, empty when its counter has no goal of its own.
    const std::string& PendingText() const { return m_PendingText; }
    // The current level's progress line for `done` of `needed`, empty when its goal has none.
    std::string ProgressText(int done, int needed) const;

private:
    void onCounted(engine::ui::Sprite* icon, int amount);
    void onStarted();
    void onTouched(glm::vec2);
    void hide();

    engine::Handle<engine::Node> m_Visual;
    engine::Handle<engine::ui::Text> m_Text;
    std::string m_PendingText;
    std::string m_ProgressFormat;
    engine::TweenHandle m_HideCall;
};

}  // namespace SDK::Ui::HUD

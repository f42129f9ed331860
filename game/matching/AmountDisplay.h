#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/matching/LevelDisplayBase.h"

namespace GameplayLogic::Matching {

// The level's progress counter: "filled/needed" beside the icon of what the level counts.
class AmountDisplay : public LevelDisplayBase {
    TT_TYPE(AmountDisplay)
public:
    // The base's references, then the descendant image named "Icon".
    void setRefs() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::ui::Image* IconDisplay() const { return m_IconDisplay.Get(); }
    int CurrentAmount() const { return m_CurrentAmount; }
    int NeededAmount() const { return m_NeededAmount; }

protected:
    // Shown beside the timer when the level is timed, in the middle of the screen when it is not.
    void show() override;

private:
    void onShown(engine::ui::Sprite* icon, int neededAMount);
    void onUpdated();
    void updateDisplay();

    engine::Handle<engine::ui::Image> m_IconDisplay;
    int m_CurrentAmount = 0;
    int m_NeededAmount = 0;
    float m_BesideTimerX = 0.f;  // the authored x, read once
    bool m_HasBesideTimerX = false;
};

}  // namespace GameplayLogic::Matching

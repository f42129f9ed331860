#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Sprite.h"
#include "game/core/LevelVisualData.h"

namespace GameplayLogic::Matching {

// Base of the level handlers: turns the first win or loss of a level into exactly one delayed
// call of the game flow, and feeds the level displays through class-wide events.
class MatchingReceiverHandlerBase : public engine::Behaviour {
public:
    // One more unit of progress.
    static inline engine::Event<> onUpdateAmount;
    // Raised when a handler is enabled: the level's icon and the amount needed to win.
    static inline engine::Event<engine::ui::Sprite*, int> onAdded;

    virtual engine::ui::Sprite* m_Icon() const = 0;
    virtual int WinAmount() const = 0;

    void OnEnable() override;
    void OnDisable() override;

    bool IsConditionMet() const { return m_IsConditionMet; }

protected:
    // The game flow hears of a win `delayTime` unscaled seconds later, unless a decision came first.
    void onWinCondition(float delayTime);
    void onLoseCondition(float delayTime);
    void updateAmount();
    // The icons of the configuration asset (an empty record without it).
    const ::LevelVisualData& m_LevelVisualData() const;

    bool m_IsConditionMet = false;

private:
    // A loss one second after the level's time ran out.
    void onTimeRunOut();
};

}  // namespace GameplayLogic::Matching

#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Sprite.h"
#include "game/core/LevelVisualData.h"
#include "game/matching/Winnability.h"

namespace GameplayLogic::Matching {

class MatchingReceiverBase;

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

    // The failure popup's line for each way a level is lost.
    static constexpr const char* k_NoMovesReason = "No moves left!";
    static constexpr const char* k_TimeUpReason = "Time's up!";
    // How often a started level asks itself whether it can still be won, in unscaled seconds.
    static constexpr float k_OutlookInterval = 0.25f;
    // The loss follows this long after a second unwinnable look in a row.
    static constexpr float k_NoMovesDelay = 0.25f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool IsConditionMet() const { return m_IsConditionMet; }

    // What the level still needs against what it has, read from the scene; meaningful once the
    // level has started. Kinds fill their receivers; the base adds the free entities and supply.
    virtual Winnability Outlook() const;
    bool CanStillBeWon() const { return Outlook().CanBeWon(); }

protected:
    // The game flow hears of a win `delayTime` unscaled seconds later, unless a decision came first.
    void onWinCondition(float delayTime);
    void onLoseCondition(float delayTime, const char* reason = k_TimeUpReason);
    void updateAmount();
    // The icons of the configuration asset (an empty record without it).
    const ::LevelVisualData& m_LevelVisualData() const;
    // A receiver as the outlook sees it: its kind and the seats its kind has taken.
    static Winnability::Receiver receiverState(const MatchingReceiverBase& receiver);
    // Every entity in play that is not seated right in a receiver, and any endless supply.
    void addFreeEntities(Winnability& outlook) const;

    bool m_IsConditionMet = false;

private:
    // A loss one second after the level's time ran out.
    void onTimeRunOut();
    static int resetCount();
    // Tells the game the result is known, so nothing can pause or restart the level before it ends.
    static void announceDecision();
    void onPlayStarted();
    void onPlayEnded();

    bool m_IsPlaying = false;
    float m_NextOutlook = 0.f;
    int m_UnwinnableLooks = 0;
};

}  // namespace GameplayLogic::Matching

#include "game/matching/MatchingReceiverHandlerBase.h"

#include "engine/tween/DelayedCall.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/matching/TimerDisplay.h"

namespace GameplayLogic::Matching {

void MatchingReceiverHandlerBase::OnEnable() {
    if (onAdded.HasSubscribers()) onAdded.Invoke(m_Icon(), WinAmount());
    m_IsConditionMet = false;
    TimerDisplay::onTimeRunOut.Add(this, &MatchingReceiverHandlerBase::onTimeRunOut);
}

void MatchingReceiverHandlerBase::OnDisable() {
    TimerDisplay::onTimeRunOut.Remove(this, &MatchingReceiverHandlerBase::onTimeRunOut);
}

void MatchingReceiverHandlerBase::onWinCondition(float delayTime) {
    if (m_IsConditionMet) return;
    m_IsConditionMet = true;
    // Not tied to the handler: a decision once taken is carried out even if the level goes away.
    engine::DelayedCall(delayTime, [] {
        if (SDK::GameManager* game = SDK::GameManager::Instance()) game->LevelCompleted();
    }).SetIgnoreTimeScale(true);
}

void MatchingReceiverHandlerBase::onLoseCondition(float delayTime) {
    if (m_IsConditionMet) return;
    m_IsConditionMet = true;
    engine::DelayedCall(delayTime, [] {
        if (SDK::GameManager* game = SDK::GameManager::Instance()) game->LevelFailed();
    }).SetIgnoreTimeScale(true);
}

void MatchingReceiverHandlerBase::updateAmount() {
    if (onUpdateAmount.HasSubscribers()) onUpdateAmount.Invoke();
}

const ::LevelVisualData& MatchingReceiverHandlerBase::m_LevelVisualData() const {
    if (GameConfig* config = GameConfig::Instance()) return config->Popup().LevelVisualData;
    static const ::LevelVisualData s_Empty;
    return s_Empty;
}

void MatchingReceiverHandlerBase::onTimeRunOut() { onLoseCondition(1.f); }

}  // namespace GameplayLogic::Matching

/*
 * Watches a running level and turns its first win or loss into one delayed call to the game
 * manager. A decision comes from a derived handler, from the timer running out, or from Update
 * finding twice in a row that the level can no longer be won. m_IsConditionMet is the shared
 * latch: the first decision sets it, later ones are ignored, and enabling the handler again clears
 * it.
 */
#include "game/matching/MatchingReceiverHandlerBase.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/DelayedCall.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/matching/IEntitySupply.h"
#include "game/matching/MatchingEntityBase.h"
#include "game/matching/MatchingReceiverBase.h"
#include "game/matching/TimerDisplay.h"

namespace GameplayLogic::Matching {

void MatchingReceiverHandlerBase::OnEnable() {
    // The icon and amount are only asked for when someone listens; a display subscribing later
    // misses this call.
    if (onAdded.HasSubscribers()) onAdded.Invoke(m_Icon(), WinAmount());
    m_IsConditionMet = false;
    TimerDisplay::onTimeRunOut.Add(this, &MatchingReceiverHandlerBase::onTimeRunOut);
    // Enabling alone starts no looks; they wait for the level start event.
    m_IsPlaying = false;
    m_UnwinnableLooks = 0;
    SDK::GameManager::onLevelStarted.Add(this, &MatchingReceiverHandlerBase::onPlayStarted);
    SDK::GameManager::onLevelCompleted.Add(this, &MatchingReceiverHandlerBase::onPlayEnded);
    SDK::GameManager::onLevelFailed.Add(this, &MatchingReceiverHandlerBase::onPlayEnded);
}

void MatchingReceiverHandlerBase::OnDisable() {
    TimerDisplay::onTimeRunOut.Remove(this, &MatchingReceiverHandlerBase::onTimeRunOut);
    SDK::GameManager::onLevelStarted.Remove(this, &MatchingReceiverHandlerBase::onPlayStarted);
    SDK::GameManager::onLevelCompleted.Remove(this, &MatchingReceiverHandlerBase::onPlayEnded);
    SDK::GameManager::onLevelFailed.Remove(this, &MatchingReceiverHandlerBase::onPlayEnded);
    m_IsPlaying = false;
}

void MatchingReceiverHandlerBase::onPlayStarted() {
    m_IsPlaying = true;
    m_UnwinnableLooks = 0;
    // The first look comes a full interval after the start. With 0.25 s between looks and a 0.25 s
    // delay, a level unwinnable from the start is lost after 0.75 s at the earliest.
    m_NextOutlook = engine::Time::UnscaledTimeSinceStart() + k_OutlookInterval;
}

void MatchingReceiverHandlerBase::onPlayEnded() { m_IsPlaying = false; }

void MatchingReceiverHandlerBase::Update() {
    if (!m_IsPlaying || m_IsConditionMet) return;
    const float now = engine::Time::UnscaledTimeSinceStart();
    if (now < m_NextOutlook) return;
    m_NextOutlook = now + k_OutlookInterval;
    const Winnability outlook = Outlook();
    const std::string missing = outlook.Missing();
    if (missing.empty()) {
        // One winnable look breaks the row, so two unwinnable looks must be consecutive.
        m_UnwinnableLooks = 0;
        return;
    }
    // Two looks in a row, so a state passing within one frame step never ends a level.
    if (++m_UnwinnableLooks < 2) return;
    engine::Log::Info("[{0}] The level can no longer be won: {1}", GetNode()->Name(), missing);
    onLoseCondition(k_NoMovesDelay, k_NoMovesReason);
}

Winnability MatchingReceiverHandlerBase::Outlook() const { return {}; }

// Capacity counts every seat, filled only those holding the receiver's kind. Spots of capacity 1
// and 2 holding two right entities and one wrong give capacity 3 and filled 2. Without a kind,
// filled stays 0.
Winnability::Receiver MatchingReceiverHandlerBase::receiverState(const MatchingReceiverBase& receiver) {
    Winnability::Receiver state;
    state.kind = receiver.KindAsset();
    for (const engine::Handle<Spot>& spot : receiver.Spots()) {
        if (!spot) continue;
        state.capacity += spot->Capacity();
        for (MatchingEntityBase* entity : spot->PlacedNow())
            if (state.kind && entity->ConfigAsset() == state.kind) ++state.filled;
    }
    return state;
}

void MatchingReceiverHandlerBase::addFreeEntities(Winnability& outlook) const {
    engine::Scene* scene = GetNode()->GetScene();
    if (!scene) return;
    for (IEntitySupply* supply : scene->FindAll<IEntitySupply>(false))
        if (supply->IsSupplying()) outlook.EndlessSupply = true;
    // Seated right: in a spot of a receiver in play, of that receiver's kind.
    std::set<const MatchingEntityBase*> seated;
    for (MatchingReceiverBase* receiver : scene->FindAll<MatchingReceiverBase>(false)) {
        const engine::Asset* kind = receiver->KindAsset();
        // A receiver without a kind seats nothing right, so what sits in it still counts as free.
        if (!kind) continue;
        for (const engine::Handle<Spot>& spot : receiver->Spots())
            if (spot)
                for (MatchingEntityBase* entity : spot->PlacedNow())
                    if (entity->ConfigAsset() == kind) seated.insert(entity);
    }
    for (MatchingEntityBase* entity : scene->FindAll<MatchingEntityBase>(false)) {
        // A wrong entity waiting in a spot is not in the seated set, so it counts as free for its
        // own kind.
        if (entity->IsHidden() || !entity->IsActiveAndEnabled() || seated.count(entity)) continue;
        if (const engine::Asset* kind = entity->ConfigAsset()) ++outlook.Free[kind];
    }
}

void MatchingReceiverHandlerBase::onWinCondition(float delayTime) {
    if (m_IsConditionMet) return;
    m_IsConditionMet = true;
    announceDecision();
    // Not tied to the handler: a decision once taken is carried out even if the level is left,
    // but not after a reset (the player restarted or went home from the pause popup meanwhile).
    const int resets = resetCount();
    // The game manager is looked up again when the delay ends, and nothing happens if there is
    // none by then.
    engine::DelayedCall(delayTime, [resets] {
        SDK::GameManager* game = SDK::GameManager::Instance();
        if (game && game->ResetCount() == resets) game->LevelCompleted();
    }).SetIgnoreTimeScale(true);
}

void MatchingReceiverHandlerBase::onLoseCondition(float delayTime, const char* reason) {
    if (m_IsConditionMet) return;
    m_IsConditionMet = true;
    announceDecision();
    // Copied into a string, so the delayed call does not depend on the caller's text staying
    // alive.
    std::string why = reason ? reason : "";
    const int resets = resetCount();
    engine::DelayedCall(delayTime, [why, resets] {
        SDK::GameManager* game = SDK::GameManager::Instance();
        if (game && game->ResetCount() == resets) game->LevelFailed(why);
    }).SetIgnoreTimeScale(true);
}

void MatchingReceiverHandlerBase::announceDecision() {
    if (SDK::GameManager* game = SDK::GameManager::Instance()) game->LevelDecided();
}

int MatchingReceiverHandlerBase::resetCount() {
    SDK::GameManager* game = SDK::GameManager::Instance();
    return game ? game->ResetCount() : 0;
}

void MatchingReceiverHandlerBase::updateAmount() {
    if (onUpdateAmount.HasSubscribers()) onUpdateAmount.Invoke();
}

const ::LevelVisualData& MatchingReceiverHandlerBase::m_LevelVisualData() const {
    if (GameConfig* config = GameConfig::Instance()) return config->Popup().LevelVisualData;
    // Static because a reference to it is returned and must outlive the call.
    static const ::LevelVisualData s_Empty;
    return s_Empty;
}

// Ignored if a win was already decided, even when that win is still waiting out its delay.
void MatchingReceiverHandlerBase::onTimeRunOut() { onLoseCondition(1.f, k_TimeUpReason); }

}  // namespace GameplayLogic::Matching

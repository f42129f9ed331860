/*
 * Runs one box through a round, from empty to closed. The placement handlers pick the effect to
 * play and send a wrong item to the BoxSpot, which stores the items and times their return. A full
 * box bursts at once and closes through a delayed call. Init has to come first, since it picks the
 * spot that the hiding and closing steps work on.
 */
#include "game/levels/item_box/Box.h"

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/DelayedCall.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/SoundManager.h"
#include "game/levels/item_box/BoxSpot.h"
#include "game/levels/item_box/TopOpener.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

using SDK::Extensions::FindingChildExtension;

// The effects are looked up by child node name, so renaming those nodes breaks the link.
void Box::setRefs() {
    MatchingReceiver::setRefs();
    engine::Node* node = GetNode();
    m_TopOpener = node->GetComponentInChildren<TopOpener>(true);
    m_FullVFX = FindingChildExtension::FindDeepChild<engine::ParticleSystem>(node, "FullVFX");
    m_CorrectVFX = FindingChildExtension::FindDeepChild<engine::ParticleSystem>(node, "CorrectVFX");
    m_WrongVFX = FindingChildExtension::FindDeepChild<engine::ParticleSystem>(node, "WrongVFX");
}

void Box::Init(int neededAmount) {
    m_MatchingConfig = nullptr;
    // Only the first spot is used. With no spot, or one of another type, the handle stays empty
    // and the hiding and closing steps skip it.
    m_BoxSpot.Reset(m_Spots.empty() ? nullptr : dynamic_cast<BoxSpot*>(m_Spots.front().Get()));
    if (!m_BoxSpot) {
        engine::Log::Error("Box Spot is null!");
        return;
    }
    m_BoxSpot->Init(neededAmount);
}

void Box::OnDisable() {
    MatchingReceiver::OnDisable();
    // Stops a pending close, which could otherwise shut the box during its next use.
    m_DelayedTween.Kill(false);
    m_DelayedTween.Reset();
}

void Box::hideAllTakenSpots() {
    if (BoxSpot* spot = m_BoxSpot.Get()) spot->HideAll();
}

void Box::playLater(const engine::Handle<engine::ParticleSystem>& effect) {
    // The handle is resolved only when the delay ends, so an effect destroyed meanwhile is
    // skipped.
    engine::DelayedCall(
        k_EffectDelay,
        [effect] {
            if (engine::ParticleSystem* system = effect.Get()) system->Play();
        },
        this)
        .SetIgnoreTimeScale(true);
}

void Box::handleCorrectPlacement(Spot* currentSpot) {
    playLater(m_CorrectVFX);
    MatchingReceiver::handleCorrectPlacement(currentSpot);
}

void Box::handleWrongPlacement(Spot* currentSpot) {
    playLater(m_WrongVFX);
    // The wrong item is the one just placed; it leaves on its own wait, whatever comes after it.
    // (TryToGetEntity answers "full" for a box spot, so only its entity is used here.)
    if (auto* spot = dynamic_cast<BoxSpot*>(currentSpot)) {
        MatchingEntityBase* entity = nullptr;
        spot->TryToGetEntity(entity);
        // Until the wait ends the wrong item keeps its place: with a capacity of 3, two right
        // items and a wrong one fill the spot for half a second.
        spot->WaitAndThrowBack(entity, m_TimeToThrowBack());
    } else {
        MatchingReceiver::handleWrongPlacement(currentSpot);
    }
}

void Box::handleFullPlacement() {
    if (engine::ParticleSystem* effect = m_FullVFX.Get()) effect->Play();
    engine::Handle<Box> self(this);
    // The tween is kept so that OnDisable can cancel it.
    m_DelayedTween = engine::DelayedCall(k_CloseDelay, [self] {
                         if (Box* box = self.Get()) box->closeBox();
                     }).SetIgnoreTimeScale(true);
}

void Box::closeBox() {
    // The items stay shrunk until Item::OnEnable sets their scale back to 1.
    if (BoxSpot* spot = m_BoxSpot.Get()) spot->ShrinkItems();
    if (TopOpener* lid = m_TopOpener.Get()) lid->Close();
    SDK::SoundManagerBase::PlayConfigured(&AudioVariablesEditor::BoxCloseSound);
}

}  // namespace GameplayLogic::Matching::ItemBoxMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ItemBoxMatching::Box)

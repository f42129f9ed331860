/*
 * Runs a cloth level from set-up to win. Enabling it borrows characters from the pool, stands them
 * on the layout's points, lets the randomizer dress them and then subscribes to each dressing
 * handler. Every correct outfit raises the count; the one that reaches the total announces the win
 * and schedules the level's completion. Disabling drops the subscriptions and the pending
 * completion.
 */
#include "game/levels/cloth/ClothMatchingLevel.h"

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "engine/core/Node.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/DelayedCall.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameManager.h"
#include "game/core/SoundManager.h"
#include "game/levels/cloth/CharacterDressingHandler.h"
#include "game/matching/MatchingReceiverHandlerBase.h"
#include "game/levels/cloth/CharacterPointData.h"
#include "game/levels/cloth/CharacterPool.h"
#include "game/levels/cloth/ClothRandomizer.h"

namespace GameplayLogic::Matching::ClothMatching {

namespace {
constexpr float k_CompletionDelay = 2.f;
}

void ClothMatchingLevel::Serialize(engine::Archive& a) {
    Level::Serialize(a);
    a("m_IsUsedMan", m_IsUsedMan);
    a("m_CounterIcon", m_CounterIcon);
}

void ClothMatchingLevel::setRefs() {
    Level::setRefs();
    engine::Node* node = GetNode();
    m_ClothRandomizer = node->GetComponent<ClothRandomizer>();
    m_WinVFX = nullptr;
    if (engine::Node* vfx = SDK::Extensions::FindingChildExtension::FindDeepChild(node, "WinVFX"))
        m_WinVFX = vfx->GetComponent<engine::ParticleSystem>();
    // A virtual call, so a derived level can put its own way of finding a layout here.
    getCharacterPoint();
}

void ClothMatchingLevel::getCharacterPoint() {
    m_CharacterPointData = GetNode()->GetComponentInChildren<CharacterPointData>(true);
}

void ClothMatchingLevel::CheckContent(engine::ContentReport& report) const {
    if (!m_ClothRandomizer) report.Problem("a cloth level needs a ClothRandomizer on its root node");
    // The children are searched again because an override of getCharacterPoint may leave the
    // handle empty until the level is enabled.
    if (!m_CharacterPointData && !GetNode()->GetComponentInChildren<CharacterPointData>(true))
        report.Problem("a cloth level needs a CharacterPointData among its children");
}

// Without a randomizer there is no total to reach, so the level never counts as won.
bool ClothMatchingLevel::isAllCorrect() const {
    const ClothRandomizer* randomizer = m_ClothRandomizer.Get();
    return randomizer && m_CorrectOutfits >= randomizer->TotatlOutfitAmount();
}

void ClothMatchingLevel::OnEnable() {
    Level::OnEnable();
    CharacterPointData* points = m_CharacterPointData.Get();
    if (points) CameraData = points->CameraData;
    // The same level object can be enabled again, so the count starts over and a completion call
    // still pending from the earlier run is dropped.
    m_CorrectOutfits = 0;
    m_CompletionCall.Kill();
    // Has to come before the subscriptions: it ends in Randomize, which gives the randomizer this
    // level's handlers.
    getCharacters();
    ClothRandomizer* randomizer = m_ClothRandomizer.Get();
    if (!randomizer) return;
    m_Subscribed.clear();
    for (CharacterDressingHandler* handler : randomizer->DressingHandlers()) {
        handler->onCorrectOutfit.Add(this, &ClothMatchingLevel::onCorrectOutfit);
        // Remembered as handles, so OnDisable unsubscribes from exactly these handlers and skips
        // those that no longer exist.
        m_Subscribed.emplace_back(handler);
    }
    // The HUD counter and goal card read the level's count from the matching handlers' event.
    if (MatchingReceiverHandlerBase::onAdded.HasSubscribers()) MatchingReceiverHandlerBase::onAdded.Invoke(m_CounterIcon, randomizer->TotatlOutfitAmount());
}

void ClothMatchingLevel::getCharacters() {
    CharacterPointData* points = m_CharacterPointData.Get();
    CharacterPool* pool = CharacterPool::Instance();
    ClothRandomizer* randomizer = m_ClothRandomizer.Get();
    if (!points || !pool || !randomizer) {
        engine::Log::Error("Cloth level {0} lacks its points, the character pool or its randomizer", GetNode()->Name());
        return;
    }
    const std::vector<CharacterDressingHandler*>& handlers = pool->GetDressingHandlers(points->Amount(), m_IsUsedMan);
    // The pool returns at most Amount handlers, so the index stays within Points. If the pool is
    // short of characters, the last points stay empty.
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        engine::Node* character = handlers[i]->GetNode();
        engine::Node* point = points->Points()[i].Get();
        // The new parent is set before the pose, so the point's position and rotation are applied
        // last. A point that is gone leaves the character in the pose it had.
        character->SetParent(GetNode());
        if (point) character->SetPositionAndRotation(point->Position(), point->Rotation());
        character->SetActive(true);
    }
    randomizer->Randomize(handlers);
}

void ClothMatchingLevel::OnDisable() {
    for (auto& handle : m_Subscribed)
        if (CharacterDressingHandler* handler = handle.Get())
            handler->onCorrectOutfit.Remove(this, &ClothMatchingLevel::onCorrectOutfit);
    m_Subscribed.clear();
    // A level left before its completion call must not complete the next one.
    m_CompletionCall.Kill();
}

void ClothMatchingLevel::onCorrectOutfit() {
    // Once the total is reached, further events are ignored, so the win cannot be announced or the
    // completion scheduled twice.
    if (isAllCorrect()) return;
    ++m_CorrectOutfits;
    SDK::SoundManagerBase::PlayConfigured(&AudioVariablesEditor::MatchSound);
    if (MatchingReceiverHandlerBase::onUpdateAmount.HasSubscribers()) MatchingReceiverHandlerBase::onUpdateAmount.Invoke();
    // The same test again, now after the increment. With a total of 3, the third correct outfit
    // finds the count at 2 above, raises it to 3 and passes here.
    if (!isAllCorrect()) return;
    onWin.Invoke();
    if (SDK::GameManager* manager = SDK::GameManager::Instance()) manager->LevelDecided();
    if (engine::ParticleSystem* vfx = m_WinVFX.Get()) vfx->Play();
    // Ignoring the time scale lets the delay run out even if game time is slowed or stopped. The
    // call captures nothing and looks the manager up when it fires; the stored handle is what lets
    // the level cancel it.
    m_CompletionCall = engine::DelayedCall(k_CompletionDelay, [] {
                           if (SDK::GameManager* manager = SDK::GameManager::Instance()) manager->LevelCompleted();
                       }).SetIgnoreTimeScale(true);
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::ClothMatchingLevel)

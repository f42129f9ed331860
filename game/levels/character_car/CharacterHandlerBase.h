#pragma once
#include <numeric>
#include <type_traits>
#include <vector>

#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/core/ListExtension.h"
#include "game/levels/character_car/CharacterBase.h"
#include "game/matching/Spot.h"
#include "game/levels/character_car/CharacterPointGiver.h"
#include "game/matching/CharacterSpawnConfig.h"
#include "game/matching/MatchingEntityPool.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

// Creates a level's characters when the level is activated: colours drawn per group from the
// game's colour giver, characters from the pool at the spawn points; shows them at level start.
template <class T>
class CharacterHandlerBase : public engine::Behaviour {
    static_assert(std::is_base_of_v<CharacterBase, T>, "a character handler spawns characters");

public:
    void Serialize(engine::Archive& a) override {
        a("m_CharacterColorDistribution", m_CharacterColorDistribution);
        a("m_Config", m_Config);
        a("m_PointGiver", m_PointGiver);
    }

    // The first point giver among the handler's descendants.
    void setRefs() override {
        if (engine::Node* node = GetNode()) m_PointGiver = node->GetComponentInChildren<CharacterPointGiver>(true);
    }

    void CheckContent(engine::ContentReport& report) const override {
        if (!m_Config) return;
        const int colours = std::accumulate(m_CharacterColorDistribution.begin(), m_CharacterColorDistribution.end(), 0);
        if (colours != m_Config->Amount())
            report.Problem("Different amount of used colors and characters for " + m_Config->Name() + "!");
    }

    void OnEnable() override {
        pickColours();
        spawn();
        SDK::GameManager::onLevelStarted.Add(this, &CharacterHandlerBase::onLevelStarted);
        SDK::GameManager::onLevelCompleted.Add(this, &CharacterHandlerBase::onLevelCompleted);
        SDK::GameManager::onLevelFailed.Add(this, &CharacterHandlerBase::landInFlight);
    }

    void OnDisable() override {
        SDK::GameManager::onLevelStarted.Remove(this, &CharacterHandlerBase::onLevelStarted);
        SDK::GameManager::onLevelCompleted.Remove(this, &CharacterHandlerBase::onLevelCompleted);
        SDK::GameManager::onLevelFailed.Remove(this, &CharacterHandlerBase::landInFlight);
        // Characters of a level left before it started were never shown, so no reset hides them:
        // hand them back here, or their holders would never return to the pool.
        for (const engine::Handle<T>& handle : m_Characters)
            if (T* character = handle.Get();
                character && !character->GetNode()->ActiveInHierarchy() && character->GetNode()->ActiveSelf())
                character->disableAndIvokeOnHidden();
    }

    const std::vector<engine::Handle<T>>& Characters() const { return m_Characters; }
    const std::vector<int>& ColorDistribution() const { return m_CharacterColorDistribution; }
    CharacterPointGiver* PointGiver() const { return m_PointGiver.Get(); }

    // Code-built levels and tests.
    void SetContent(std::vector<int> distribution, const CharacterSpawnConfig* config) {
        m_CharacterColorDistribution = std::move(distribution);
        m_Config = config;
    }

protected:
    // Gives the character a colour drawn from what is left of the level's colours.
    virtual void initCharacterConfig(T* character) {
        if (m_UsedConfigs.empty()) {
            engine::Log::Error("[CharacterHandler] {0} has more characters than colours!", GetNode()->Name());
            return;
        }
        const auto index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_UsedConfigs.size())));
        const CharacterCarMatchingConfig* config = m_UsedConfigs[index];
        m_UsedConfigs.erase(m_UsedConfigs.begin() + static_cast<std::ptrdiff_t>(index));
        character->Init(config);
    }

    std::vector<int> m_CharacterColorDistribution;
    const CharacterSpawnConfig* m_Config = nullptr;
    engine::Handle<CharacterPointGiver> m_PointGiver;
    std::vector<engine::Handle<T>> m_Characters;
    std::vector<const CharacterCarMatchingConfig*> m_UsedConfigs;

private:
    void pickColours() {
        m_UsedConfigs.clear();
        GameConfig* config = GameConfig::Instance();
        if (!config) return;
        auto& giver = config->GamePlay().CharacterCarConfigGiver;
        // A fresh cycle, so groups get different colours while there are enough of them.
        giver.Clear();
        for (int amount : m_CharacterColorDistribution) {
            const CharacterCarMatchingConfig* colour = giver.GetRandom();
            for (int i = 0; i < amount; ++i) m_UsedConfigs.push_back(colour);
        }
        SDK::Extensions::ListExtension::Shuffle(m_UsedConfigs);
    }

    void spawn() {
        m_Characters.clear();
        MatchingEntityPool* pool = MatchingEntityPool::Instance();
        if (!pool || !m_Config) return;
        for (const CharacterSpawnData& data : m_Config->Data()) {
            MatchingEntityHolder* holder = pool->GetPoolable();
            if (!holder) continue;
            T* character = nullptr;
            if (!holder->TryToGetEntity<T>(character, 0)) continue;
            engine::Node* node = character->GetNode();
            node->SetPosition(data.Position);
            node->SetEulerAngles(data.Rotation);
            character->Setup(data, m_PointGiver.Get());
            initCharacterConfig(character);
            m_Characters.emplace_back(character);
        }
    }

    void onLevelStarted() {
        for (const engine::Handle<T>& handle : m_Characters)
            if (T* character = handle.Get()) character->Show();
    }

    // A level's end, won or lost, lands whoever is still flying home (thrown out of a wrong car or
    // let go) or waiting to be thrown out, so nobody is left on the drag layer under the result popup.
    void landInFlight() {
        for (const engine::Handle<T>& handle : m_Characters) {
            T* character = handle.Get();
            if (!character || character->IsHidden() || !character->GetNode()->ActiveInHierarchy()) continue;
            // One sitting in a wrong car is thrown out now rather than under the popup.
            if (Spot* seat = character->GetNode()->template GetComponentInParent<Spot>()) seat->ThrowBackNow();
            if (!character->GetNode()->template GetComponentInParent<Spot>()) character->LandAtOnce();
        }
    }

    // At the win, everyone still on their feet stops where they are and dances (the seated ones
    // already cheer in their cars).
    void onLevelCompleted() {
        landInFlight();
        for (const engine::Handle<T>& handle : m_Characters) {
            T* character = handle.Get();
            if (!character || character->IsHidden() || !character->GetNode()->ActiveInHierarchy()) continue;
            if (character->GetNode()->Layer() != character->InputData().Interactable.LayerInt) continue;
            if (Mover* mover = character->GetMover()) mover->StopMoving();
            if (Animation::AnimatorWrapper* animator = character->GetAnimator()) animator->Dance();
        }
    }
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching

#include "game/levels/item_box/ItemSpawner.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/content/Archive.h"
#include "engine/core/Random.h"
#include "game/core/GameManager.h"
#include "game/levels/item_box/Item.h"
#include "game/matching/MatchingEntityPool.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

void ItemSpawner::Serialize(engine::Archive& a) {
    a("m_Radius", m_Radius);
    a("m_DrawGizmos", m_DrawGizmos);
}

void ItemSpawner::OnEnable() { SDK::GameManager::onLevelStarted.Add(this, &ItemSpawner::onLevelStarted); }

void ItemSpawner::OnDisable() {
    SDK::GameManager::onLevelStarted.Remove(this, &ItemSpawner::onLevelStarted);
    // Items of a level left before it started were never shown, so no reset hides them: hand
    // them back here, or their holders would never return to the pool.
    for (const auto& handle : m_Items)
        if (Item* item = handle.Get(); item && !item->GetNode()->ActiveInHierarchy() && item->GetNode()->ActiveSelf())
            item->disableAndIvokeOnHidden();
}

void ItemSpawner::Init(const std::vector<const ItemBoxMatchingConfig*>& configs, int spawnAmount) {
    m_Items.clear();
    MatchingEntityPool* pool = MatchingEntityPool::Instance();
    if (!pool) return;
    for (const ItemBoxMatchingConfig* config : configs) {
        for (int i = 0; i < spawnAmount; ++i) {
            MatchingEntityHolder* holder = pool->GetPoolable();
            if (!holder) continue;
            Item* item = nullptr;
            if (!holder->TryToGetEntity<Item>(item, 0)) continue;
            m_Items.emplace_back(item);
            item->GetNode()->SetPosition(getRandomPoint());
            item->Init(config);
        }
    }
}

glm::vec3 ItemSpawner::getRandomPoint() const {
    glm::vec3 direction = engine::Random::InsideUnitSphere();
    const float length = glm::length(direction);
    direction = length <= 0.00001f ? glm::vec3(0.f) : direction / length;
    return GetNode()->Position() + direction * std::sqrt(engine::Random::Range(0.f, m_Radius));
}

void ItemSpawner::onLevelStarted() {
    for (const auto& item : m_Items)
        if (Item* live = item.Get()) live->Show();
}

}  // namespace GameplayLogic::Matching::ItemBoxMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ItemBoxMatching::ItemSpawner)

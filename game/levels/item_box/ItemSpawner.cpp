/*
 * Prepares a level's items in small steps so that no single frame carries all the work. Init draws
 * every spawn point and takes the holders the pool has in store. Update then builds one missing
 * holder a frame, and after those prepares one collision hull a frame. The level start takes
 * whatever is still waiting and shows all items. m_Waiting and m_NextWaiting form the queue that
 * these steps share.
 */
#include "game/levels/item_box/ItemSpawner.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/content/Archive.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "game/core/GameManager.h"
#include "game/levels/item_box/Item.h"
#include "game/levels/item_box/ItemBoxMatchingConfig.h"
#include "game/matching/MatchingEntityPool.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

void ItemSpawner::Serialize(engine::Archive& a) {
    a("m_Radius", m_Radius);
    a("m_DrawGizmos", m_DrawGizmos);
}

void ItemSpawner::OnEnable() { SDK::GameManager::onLevelStarted.Add(this, &ItemSpawner::onLevelStarted); }

void ItemSpawner::OnDisable() {
    SDK::GameManager::onLevelStarted.Remove(this, &ItemSpawner::onLevelStarted);
    // Drops unfinished work, so nothing more is built for a level that was left.
    m_Waiting.clear();
    m_NextWaiting = 0;
    m_UnpreparedMeshes.clear();
    // Items of a level left before it started were never shown, so no reset hides them: hand
    // them back here, or their holders would never return to the pool.
    for (const auto& handle : m_Items)
        if (Item* item = handle.Get(); item && !item->GetNode()->ActiveInHierarchy() && item->GetNode()->ActiveSelf())
            item->disableAndIvokeOnHidden();
}

void ItemSpawner::Init(const std::vector<const ItemBoxMatchingConfig*>& configs, int spawnAmount) {
    m_Items.clear();
    m_Waiting.clear();
    m_NextWaiting = 0;
    m_UnpreparedMeshes.clear();
    if (!MatchingEntityPool::Instance()) return;
    // Every spawn point is drawn now, so the heap does not depend on when each item is taken.
    for (const ItemBoxMatchingConfig* config : configs) {
        // Four configs with an amount of 3 queue 12 entries, grouped by kind.
        for (int i = 0; i < spawnAmount; ++i) m_Waiting.push_back(Waiting{config, getRandomPoint()});
        if (config && config->Mesh) m_UnpreparedMeshes.push_back(config->Mesh);
    }
    // A budget of 0 takes stored holders only and builds none.
    takeWaiting(0);
}

void ItemSpawner::Update() {
    // One piece a frame: a holder to build, else a hull to prepare.
    if (WaitingCount() > 0) {
        takeWaiting(1);
    } else if (!m_UnpreparedMeshes.empty()) {
        engine::MeshCollider::PrepareHull(*m_UnpreparedMeshes.back());
        m_UnpreparedMeshes.pop_back();
    }
}

// Stored holders are free; only one taken from an empty store uses up the budget. With 5 waiting,
// 2 stored and a budget of 1, two stored and one built are taken, and 2 keep waiting.
void ItemSpawner::takeWaiting(std::size_t builds) {
    MatchingEntityPool* pool = MatchingEntityPool::Instance();
    while (pool && m_NextWaiting < m_Waiting.size()) {
        if (!pool->HasStored()) {
            if (builds == 0) return;
            --builds;
        }
        // The index moves on before the holder is known, so an entry that fails is skipped and the
        // loop still ends.
        const Waiting waiting = m_Waiting[m_NextWaiting++];
        MatchingEntityHolder* holder = pool->GetPoolable();
        if (!holder) continue;
        Item* item = nullptr;
        if (!holder->TryToGetEntity<Item>(item, 0)) continue;
        m_Items.emplace_back(item);
        item->GetNode()->SetPosition(waiting.position);
        // Position and config are set while the item is not yet shown, because its OnEnable reads
        // the config.
        item->Init(waiting.config);
    }
    // Reached when the queue is used up or there is no pool; nothing is left waiting in either
    // case.
    m_Waiting.clear();
    m_NextWaiting = 0;
}

glm::vec3 ItemSpawner::getRandomPoint() const {
    glm::vec3 direction = engine::Random::InsideUnitSphere();
    const float length = glm::length(direction);
    // A vector too short to normalise becomes zero, which puts the item at the spawner's centre.
    direction = length <= 0.00001f ? glm::vec3(0.f) : direction / length;
    // The distance is the root of a random value up to m_Radius, so an m_Radius of 4 places items
    // at most 2 units away.
    return GetNode()->Position() + direction * std::sqrt(engine::Random::Range(0.f, m_Radius));
}

void ItemSpawner::onLevelStarted() {
    // An unlimited budget, since every item has to exist before the loop below shows them.
    takeWaiting(std::numeric_limits<std::size_t>::max());
    // Shown items set their own collider mesh, so preparing ahead ends here.
    m_UnpreparedMeshes.clear();
    for (const auto& item : m_Items)
        if (Item* live = item.Get()) live->Show();
}

}  // namespace GameplayLogic::Matching::ItemBoxMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ItemBoxMatching::ItemSpawner)

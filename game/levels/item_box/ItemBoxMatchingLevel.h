#pragma once
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/core/Level.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

class BoxHandler;
class ItemBoxMatchingConfig;
class ItemSpawner;

// An item-box level: when shown it arms the timer, lays out its items and prepares its boxes.
class ItemBoxMatchingLevel : public ::Level {
    TT_TYPE(ItemBoxMatchingLevel)
public:
    void Serialize(engine::Archive& a) override;
    // The spawner and the box handler among the children; the handler waits inactive.
    void setRefs() override;
    void CheckContent(engine::ContentReport& report) const override;

    void OnEnable() override;
    void OnDisable() override;

    int SpawnAmount() const { return m_SpawnAmount; }
    // Takes effect at the next load of the level (benchmarks grow the heap with it).
    void SetSpawnAmount(int amount) { m_SpawnAmount = amount < 1 ? 1 : amount; }
    int NeededBoxAmount() const { return m_NeededBoxAmount; }
    const std::vector<const ItemBoxMatchingConfig*>& Configs() const { return m_Configs; }
    ItemSpawner* GetItemSpawner() const { return m_ItemSpawner.Get(); }
    BoxHandler* GetBoxHandler() const { return m_BoxHandler.Get(); }

private:
    // Items per kind, and so the capacity of every box.
    int m_SpawnAmount = 3;
    std::vector<const ItemBoxMatchingConfig*> m_Configs;
    int m_NeededBoxAmount = 0;
    engine::Handle<ItemSpawner> m_ItemSpawner;
    engine::Handle<BoxHandler> m_BoxHandler;
};

}  // namespace GameplayLogic::Matching::ItemBoxMatching

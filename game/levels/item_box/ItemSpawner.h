#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

class Item;
class ItemBoxMatchingConfig;

// Takes the level's items from the entity pool, scatters them around itself and lets them fall
// into a heap when the level starts.
class ItemSpawner : public engine::Behaviour {
    TT_TYPE(ItemSpawner)
public:
    void Serialize(engine::Archive& a) override;
    void OnEnable() override;
    void OnDisable() override;

    // `spawnAmount` items of every config, in config order, waiting unseen until the level starts.
    void Init(const std::vector<const ItemBoxMatchingConfig*>& configs, int spawnAmount);

    float Radius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    const std::vector<engine::Handle<Item>>& Items() const { return m_Items; }

    // A random direction times the square root of a random number up to m_Radius, around the spawner.
    glm::vec3 getRandomPoint() const;

private:
    void onLevelStarted();

    float m_Radius = 1.f;
    // Authoring aid only (a sphere of m_Radius drawn in the editor).
    bool m_DrawGizmos = false;
    std::vector<engine::Handle<Item>> m_Items;
};

}  // namespace GameplayLogic::Matching::ItemBoxMatching

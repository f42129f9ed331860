#pragma once
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Mesh;
}

namespace GameplayLogic::Matching::ItemBoxMatching {

class Item;
class ItemBoxMatchingConfig;

// Takes the level's items from the entity pool, scatters them around itself and lets them fall
// into a heap when the level starts. Holders the pool has in store are taken at once; new ones
// are built one a frame while the start screen shows (each costs a fraction of a frame), and
// whatever is still missing when the level starts is taken then. Then the hulls of the items'
// meshes are built, one mesh a frame, so showing the items builds none.
class ItemSpawner : public engine::Behaviour {
    TT_TYPE(ItemSpawner)
public:
    void Serialize(engine::Archive& a) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // `spawnAmount` items of every config, in config order, waiting unseen until the level starts.
    void Init(const std::vector<const ItemBoxMatchingConfig*>& configs, int spawnAmount);
    // Items not taken from the pool yet (Items() holds the others); none once the level started.
    std::size_t WaitingCount() const { return m_Waiting.size() - m_NextWaiting; }

    float Radius() const { return m_Radius; }
    void SetRadius(float radius) { m_Radius = radius; }
    const std::vector<engine::Handle<Item>>& Items() const { return m_Items; }

    // A random direction times the square root of a random number up to m_Radius, around the spawner.
    glm::vec3 getRandomPoint() const;

private:
    // An item still to be taken: its kind and its spawn point, drawn in Init in item order.
    struct Waiting {
        const ItemBoxMatchingConfig* config = nullptr;
        glm::vec3 position{0.f};
    };

    void onLevelStarted();
    // Takes waiting items in order while the pool has holders in store, building at most
    // `builds` new ones.
    void takeWaiting(std::size_t builds);

    float m_Radius = 1.f;
    // Authoring aid only (a sphere of m_Radius drawn in the editor).
    bool m_DrawGizmos = false;
    std::vector<engine::Handle<Item>> m_Items;
    std::vector<Waiting> m_Waiting;
    std::size_t m_NextWaiting = 0;
    // Meshes of this level's kinds whose hulls are still to be prepared.
    std::vector<const engine::Mesh*> m_UnpreparedMeshes;
};

}  // namespace GameplayLogic::Matching::ItemBoxMatching

#pragma once
#include <type_traits>
#include <vector>

#include "engine/content/Archive.h"
#include "engine/content/Asset.h"
#include "game/matching/SpawnData.h"

namespace GameplayLogic::Matching {

// A configuration asset holding spawn records recorded from a scene.
template <class SpawnDataType>
class EntitySpawnDataConfig : public engine::Asset {
    static_assert(std::is_base_of_v<SpawnData, SpawnDataType>, "spawn records derive from SpawnData");

public:
    int Amount() const { return static_cast<int>(m_Data.size()); }
    const std::vector<SpawnDataType>& Data() const { return m_Data; }

    // Authoring: appends a record made from a scene entity; nothing in play calls it.
    void Add(const MatchingEntityBase* entity) { m_Data.push_back(getInstance(entity)); }

    void Serialize(engine::Archive& a) override { a("m_Data", m_Data); }

protected:
    virtual SpawnDataType getInstance(const MatchingEntityBase* entity) = 0;

    std::vector<SpawnDataType> m_Data;
};

}  // namespace GameplayLogic::Matching

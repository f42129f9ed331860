#pragma once
#include <type_traits>

#include "engine/core/Node.h"
#include "game/matching/EntitySpawnDataConfig.h"

namespace GameplayLogic::Matching {

// Base of the objects that place entities from a spawn config under one parent transform.
template <class SpawnConfigType, class SpawnDataType>
class EntitySpawnDataCreator {
    static_assert(std::is_base_of_v<EntitySpawnDataConfig<SpawnDataType>, SpawnConfigType>,
                  "the config holds records of the data type");

public:
    explicit EntitySpawnDataCreator(engine::Node* parent) : m_Parent(parent) {}
    virtual ~EntitySpawnDataCreator() = default;

protected:
    engine::Handle<engine::Node> m_Parent;
};

}  // namespace GameplayLogic::Matching

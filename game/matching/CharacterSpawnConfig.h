#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/matching/CharacterSpawnData.h"
#include "game/matching/EntitySpawnDataConfig.h"

namespace GameplayLogic::Matching {

// The recorded spawn points of a character level.
class CharacterSpawnConfig : public EntitySpawnDataConfig<CharacterSpawnData> {
    TT_TYPE(CharacterSpawnConfig)
protected:
    CharacterSpawnData getInstance(const MatchingEntityBase* entity) override { return CharacterSpawnData(entity); }
};

}  // namespace GameplayLogic::Matching

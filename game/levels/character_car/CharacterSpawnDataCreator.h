#pragma once
#include "game/matching/CharacterSpawnConfig.h"
#include "game/matching/CharacterSpawnData.h"
#include "game/matching/EntitySpawnDataCreator.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

// Places characters from a character spawn config under one parent.
class CharacterSpawnDataCreator : public EntitySpawnDataCreator<CharacterSpawnConfig, CharacterSpawnData> {
public:
    using EntitySpawnDataCreator::EntitySpawnDataCreator;
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching

/*
 * Binds the CharacterHandlerBase template to SimpleCharacter and overrides nothing, so unlike the
 * dressed handler it keeps no state for pairs.
 */
#pragma once
#include "engine/content/TypeRegistry.h"
#include "game/levels/character_car/CharacterHandlerBase.h"
#include "game/levels/character_car/SimpleCharacter.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

// The spawner of flat-coloured characters.
class SimpleCharacterHandler : public CharacterHandlerBase<SimpleCharacter> {
    TT_TYPE(SimpleCharacterHandler)
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching

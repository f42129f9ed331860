/*
 * Registers the component; its behaviour comes from the CharacterHandlerBase template.
 */
#include "game/levels/character_car/SimpleCharacterHandler.h"

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CharacterCarMatching::SimpleCharacterHandler)

/*
 * Registers the component whose animation data CharacterBase reads when celebrating.
 */
#include "game/levels/cloth/AnimationHandler.h"

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::AnimationHandler)

/*
 * Registers the gender toggle, whose methods are defined in its class.
 */
#include "game/levels/cloth/GenderRandomizer.h"

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::GenderRandomizer)

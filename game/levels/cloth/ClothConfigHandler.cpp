/*
 * Registers the component type; its behaviour is inline in the header.
 */
#include "game/levels/cloth/ClothConfigHandler.h"

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::ClothConfigHandler)

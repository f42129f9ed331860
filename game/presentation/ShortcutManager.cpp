/*
 * Registers the component type with the engine and adds no behaviour.
 */
#include "game/presentation/ShortcutManager.h"

TT_REGISTER_COMPONENT(SDK::Utilities::Shortcuts::ShortcutManager)

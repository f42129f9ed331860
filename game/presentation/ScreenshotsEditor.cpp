/*
 * Registers the asset type with the engine and adds no behaviour.
 */
#include "game/presentation/ScreenshotsEditor.h"

TT_REGISTER_ASSET(SDK::Utilities::Screenshots::ScreenshotsEditor)

#pragma once
#include "game/core/GameConfigBase.h"

// Touch and joystick settings of the configuration asset.
class InputVariablesEditor : public GameConfigBase::InputVariablesEditorBase {};

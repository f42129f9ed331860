#pragma once
#include "game/core/GameConfigBase.h"

// The collectable section of the configuration asset.
class CollectableVariablesEditor : public GameConfigBase::CollectableVariablesEditorBase {};

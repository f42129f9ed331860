#pragma once
#include <glm/glm.hpp>

#include "game/core/GameConfigBase.h"
#include "game/core/LevelVisualData.h"
#include "game/core/VisualData.h"

// Popup fade times and the interface visuals of the configuration asset.
class PopupVariablesEditor : public GameConfigBase::PopupVariablesEditorBase {
public:
    // Icon colours of the settings items when switched on and off.
    SDK::VisualData<glm::vec4> SettingsIconColor{{1.f, 1.f, 1.f, 1.f}, {0.6f, 0.6f, 0.6f, 1.f}};
    // Icons of the level HUD's counter.
    ::LevelVisualData LevelVisualData;

    void Serialize(engine::Archive& a) {
        PopupVariablesEditorBase::Serialize(a);
        a("SettingsIconColor", SettingsIconColor);
        a("LevelVisualData", LevelVisualData);
    }
};

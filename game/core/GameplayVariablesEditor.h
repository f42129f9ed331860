#pragma once
#include "engine/content/Archive.h"
#include "game/input/InputData.h"

// Gameplay assets and values of the configuration asset.
class GameplayVariablesEditor {
public:
    // Ray-cast distance and the interactable and overlay layers of the drag controller.
    SDK::InputLogic::DragAndInteract::InputData InputData;
    // Speed of every path mover, read once when it is created.
    float MovingBackSpeed = 0.f;

    void Serialize(engine::Archive& a) {
        a("InputData", InputData);
        a("MovingBackSpeed", MovingBackSpeed);
    }
};

#pragma once
#include "engine/content/Archive.h"

// Gameplay assets and values of the configuration asset.
class GameplayVariablesEditor {
public:
    // Speed of every path mover, read once when it is created.
    float MovingBackSpeed = 0.f;

    void Serialize(engine::Archive& a) { a("MovingBackSpeed", MovingBackSpeed); }
};

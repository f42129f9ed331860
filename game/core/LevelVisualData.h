#pragma once
#include "engine/content/Archive.h"
#include "engine/ui/Sprite.h"

// The level HUD's icons of what a level counts: cars, trucks or boxes.
class LevelVisualData {
public:
    engine::ui::Sprite* Car = nullptr;
    engine::ui::Sprite* Truck = nullptr;
    engine::ui::Sprite* Box = nullptr;

    void Serialize(engine::Archive& a) {
        a("Car", Car);
        a("Truck", Truck);
        a("Box", Box);
    }
};

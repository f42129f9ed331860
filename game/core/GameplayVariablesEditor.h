#pragma once
#include "engine/content/Archive.h"
#include "game/input/InputData.h"
#include "game/levels/car_truck/CarTruckMatchingConfig.h"
#include "game/matching/RandomItemProvider.h"

// Gameplay assets and values of the configuration asset.
class GameplayVariablesEditor {
public:
    // Ray-cast distance and the interactable and overlay layers of the drag controller.
    SDK::InputLogic::DragAndInteract::InputData InputData;
    // Speed of every path mover, read once when it is created.
    float MovingBackSpeed = 0.f;
    // Colours of the cars that drive along car lines, handed out as a shuffle bag (its draws are
    // play state, not configuration, hence mutable through the read-only configuration).
    mutable GameplayLogic::Matching::RandomItemProvider<const GameplayLogic::Matching::CarTruckMatching::CarTruckMatchingConfig*>
        CarTruckConfigGiver;

    void Serialize(engine::Archive& a) {
        a("InputData", InputData);
        a("MovingBackSpeed", MovingBackSpeed);
        a("CarTruckConfigGiver", CarTruckConfigGiver);
    }
};

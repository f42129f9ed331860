#pragma once
#include "engine/content/Archive.h"
#include "game/input/InputData.h"
#include "game/levels/character_car/CharacterCarMatchingConfig.h"
#include "game/levels/character_car/DressedCharacterVisualProvider.h"
#include "game/presentation/CharacterAnimationData.h"
#include "game/levels/car_truck/CarTruckMatchingConfig.h"
#include "game/matching/RandomItemProvider.h"
#include "game/levels/cloth/BodyCharacterVisualConfig.h"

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
    // Random looks of cloth-level characters and the default cloth texture.
    const GameplayLogic::Matching::ClothMatching::BodyCharacterVisualConfig* BodyCharacterVisualConfig = nullptr;

    // Idle poses and walk styles of walking characters; its random cycles run for the whole game.
    mutable GameplayLogic::Animation::CharacterAnimationData CharacterAnimationData;
    // Colours of the walking characters, handed out as a shuffle bag.
    mutable GameplayLogic::Matching::RandomItemProvider<
        const GameplayLogic::Matching::CharacterCarMatching::CharacterCarMatchingConfig*>
        CharacterCarConfigGiver;
    // Wardrobes of dressed characters and the cloth material of each character colour.
    mutable GameplayLogic::Matching::CharacterCarMatching::DressedCharacterVisualProvider CharacterVisualProvider;

    void Serialize(engine::Archive& a) {
        a("InputData", InputData);
        a("MovingBackSpeed", MovingBackSpeed);
        a("CharacterAnimationData", CharacterAnimationData);
        a("CharacterCarConfigGiver", CharacterCarConfigGiver);
        a("CharacterVisualProvider", CharacterVisualProvider);
        a("CarTruckConfigGiver", CarTruckConfigGiver);
        a("BodyCharacterVisualConfig", BodyCharacterVisualConfig);
    }
};

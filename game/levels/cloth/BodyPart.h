#pragma once
#include <glm/vec3.hpp>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/input/IDraggable.h"
#include "game/input/IDraggableReceiver.h"
#include "game/levels/cloth/eClothType.h"

namespace GameplayLogic::Matching::ClothMatching {

class ClothEntity;
class Dummy;

// A touchable part of a character: dragging it carries a copy of its slot's piece, and
// dropping such a copy on it swaps the two pieces.
class BodyPart : public engine::Behaviour,
                 public SDK::InputLogic::DragAndInteract::IDraggable,
                 public SDK::InputLogic::DragAndInteract::IDraggableReceiver {
    TT_TYPE(BodyPart)
public:
    eClothType ClothType = eClothType::Hat;
    // The character's slot of the same type; set by that slot when references are gathered.
    engine::Handle<ClothMatching::ClothEntity> ClothEntity;

    bool HasDummy() const { return m_Dummy.Get() != nullptr; }

    void Serialize(engine::Archive& a) override;

    void Grab() override;
    void SetPosition(const glm::vec3& position) override;
    void Release(bool isTarget) override;
    void Receive(SDK::InputLogic::DragAndInteract::IDraggable* draggable) override;

private:
    engine::Handle<Dummy> m_Dummy;
};

}  // namespace GameplayLogic::Matching::ClothMatching

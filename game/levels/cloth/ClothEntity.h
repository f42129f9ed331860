#pragma once
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/levels/cloth/eClothType.h"

namespace engine {
class MeshRenderer;
class Node;
}  // namespace engine

namespace GameplayLogic::Matching::ClothMatching {

class ClothEntityConfig;

// One cloth slot of a character: draws the worn piece and hides the body pieces it covers.
class ClothEntity : public engine::Behaviour {
    TT_TYPE(ClothEntity)
public:
    eClothType ClothType = eClothType::Hat;
    const ClothEntityConfig* Cloth = nullptr;
    bool CanGrab = true;
    engine::Event<> onChangedCloth;

    // Finds the renderer and hands this slot to the character's body parts of the same type.
    void setRefs() override;
    void Serialize(engine::Archive& a) override;

    // Removes the piece's mesh and shows every body piece; Cloth stays.
    virtual void Hide();
    // Puts a piece (or nothing) into the slot and raises onChangedCloth.
    virtual void Set(const ClothEntityConfig* config);
    // Re-applies the kept piece; nothing when the slot is empty.
    void Show();
    // The randomizer's reset: empty and hidden.
    void ResetItem();
    void Init(engine::Node* owner);
    void ForbidToChange() { CanGrab = false; }

    engine::MeshRenderer* MeshRenderer() const { return m_MeshRenderer.Get(); }
    const std::vector<engine::Handle<engine::Node>>& Body() const { return m_Body; }

protected:
    // The character this slot dresses: the nearest node above with a dressing handler.
    engine::Node* characterNode() const;
    std::vector<engine::Handle<engine::Node>> m_Body;
    engine::Handle<engine::MeshRenderer> m_MeshRenderer;
};

}  // namespace GameplayLogic::Matching::ClothMatching

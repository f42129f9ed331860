#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/levels/cloth/eClothType.h"

namespace engine {
class MeshRenderer;
}

namespace GameplayLogic::Matching::ClothMatching {

class ClothEntityConfig;

// One cloth type's part of the floating drag copy.
class DummyEntity : public engine::Behaviour {
    TT_TYPE(DummyEntity)
public:
    eClothType ClothType = eClothType::Hat;

    void Serialize(engine::Archive& a) override;
    void setRefs() override;
    // Draws nothing.
    virtual void Hide();
    // Draws the piece's mesh with its colour map.
    virtual void Set(const ClothEntityConfig* config);

    engine::MeshRenderer* MeshRenderer() const { return m_MeshRenderer.Get(); }
    // The piece drawn now, null while this part draws nothing.
    const ClothEntityConfig* Shown() const { return m_Shown; }

private:
    // The engine's renderer holds its mesh, so it is both the design's mesh renderer and mesh filter.
    engine::Handle<engine::MeshRenderer> m_MeshRenderer;
    const ClothEntityConfig* m_Shown = nullptr;
};

}  // namespace GameplayLogic::Matching::ClothMatching

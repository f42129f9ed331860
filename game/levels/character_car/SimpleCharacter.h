#pragma once
#include "engine/content/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "game/levels/character_car/CharacterBase.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

// A character in one flat colour: its "Man" mesh (and its cap, when it has one) wears the colour's material.
class SimpleCharacter : public CharacterBase {
    TT_TYPE(SimpleCharacter)
public:
    void Serialize(engine::Archive& a) override;
    glm::vec4 Color() const override;
    void setRefs() override;
    void OnEnable() override;
    void setVisualLayer(int layer) override;

    engine::MeshRenderer* Visual() const { return m_Visual.Get(); }

private:
    engine::Handle<engine::MeshRenderer> m_Visual;
    // Optional: a cap named "Cap" that wears the colour too.
    engine::Handle<engine::MeshRenderer> m_Cap;
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching

#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace GameplayLogic::Matching::ClothMatching {

class AnimationHandler;
class CharacterDressingHandler;
class CharacterVisualData;

// What every cloth-level character does whatever its gender: a fresh look when it comes on
// stage, a celebration when correctly dressed, a dance when the level is won.
class CharacterBase : public engine::Behaviour {
public:
    void setRefs() override;
    void OnEnable() override;
    void OnDisable() override;

    CharacterDressingHandler* DressingHandler() const { return m_CharacterDressingHandler.Get(); }
    engine::MeshRenderer* Hair() const { return m_Hair.Get(); }
    const std::vector<engine::Handle<engine::MeshRenderer>>& Bodies() const { return m_Bodies; }
    // Celebrations and dances played since the character came on stage.
    int Celebrations() const { return m_Celebrations; }
    int Dances() const { return m_Dances; }

protected:
    // The look lists of the character's gender (null when the configuration has none).
    virtual const CharacterVisualData* visualData() const = 0;

    engine::Handle<engine::MeshRenderer> m_Hair;
    std::vector<engine::Handle<engine::MeshRenderer>> m_Bodies;
    engine::Handle<engine::Animator> m_Animator;
    engine::Handle<AnimationHandler> m_AnimationHandler;
    engine::Handle<CharacterDressingHandler> m_CharacterDressingHandler;
    engine::Handle<engine::ParticleSystem> m_OnCorrectVFX;

private:
    void onCorrectOutfit();
    void dance();

    bool m_Subscribed = false;
    int m_Celebrations = 0;
    int m_Dances = 0;
};

// A character over its gender's look data.
template <class TVisualData>
class Character : public CharacterBase {
protected:
    virtual const TVisualData* m_VisualData() const = 0;
    const CharacterVisualData* visualData() const override { return m_VisualData(); }
};

}  // namespace GameplayLogic::Matching::ClothMatching

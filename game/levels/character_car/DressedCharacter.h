#pragma once
#include <optional>
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "game/levels/character_car/CharacterBase.h"

namespace GameplayLogic::Matching::CharacterCarMatching {

// A character that looks like a person: a gender, a top in its colour's cloth and a body outfit
// mixing its own colour and the cloth, drawn anew each time it comes on stage.
class DressedCharacter : public CharacterBase {
    TT_TYPE(DressedCharacter)
public:
    void Serialize(engine::Archive& a) override;
    // The cloth colour: the first shown renderer is the top.
    glm::vec4 Color() const override;
    // The base references, then every mesh renderer below, inactive ones included.
    void setRefs() override;
    void OnEnable() override;
    void Init(const CharacterCarMatchingConfig* config) override;
    void setVisualLayer(int layer) override;

    void SetGender(bool isMan) { m_IsMan = isMan; }
    const std::optional<bool>& IsMan() const { return m_IsMan; }
    // The wardrobe of the last show: the set gender, or the one drawn when none was set.
    bool IsShownAsMan() const { return m_ShownAsMan; }
    const std::vector<engine::Handle<engine::MeshRenderer>>& ShownVisuals() const { return m_ShownVisuals; }
    // The "HAIR" renderer below the head: shown with a drawn hairstyle for women only.
    engine::MeshRenderer* Hair() const { return m_Hair.Get(); }

private:
    engine::MeshRenderer* findRenderer(const engine::Mesh* mesh) const;
    void wearHair(bool isMan);

    std::vector<engine::Handle<engine::MeshRenderer>> m_RawVisuals;
    std::optional<bool> m_IsMan;
    std::vector<engine::Handle<engine::MeshRenderer>> m_ShownVisuals;
    engine::Handle<engine::MeshRenderer> m_Hair;
    bool m_ShownAsMan = false;
};

}  // namespace GameplayLogic::Matching::CharacterCarMatching

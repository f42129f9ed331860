/*
 * Extends the common character with a beard mesh, found by node name and drawn at random from the
 * men's looks in the game config.
 */
#include "game/levels/cloth/Man.h"

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/FindingChildExtension.h"
#include "game/core/GameConfig.h"
#include "game/levels/cloth/BodyCharacterVisualConfig.h"

namespace GameplayLogic::Matching::ClothMatching {

void Man::setRefs() {
    Character::setRefs();
    // Cleared first, so that a repeated call does not keep a renderer whose node is no longer
    // found.
    m_Beard = nullptr;
    if (engine::Node* beard = SDK::Extensions::FindingChildExtension::FindDeepChild(GetNode(), "BEARD_m_lod0"))
        m_Beard = beard->GetComponent<engine::MeshRenderer>();
}

void Man::OnEnable() {
    Character::OnEnable();
    // Set anew on every activation, so no beard is kept from an earlier level.
    const ManVisualData* looks = m_VisualData();
    if (engine::MeshRenderer* beard = m_Beard.Get()) beard->SetSharedMesh(looks ? looks->Beards.GetData() : nullptr);
}

// Null when there is no game config or it names no looks; OnEnable then removes the beard mesh.
const ManVisualData* Man::m_VisualData() const {
    const GameConfig* config = GameConfig::Instance();
    const BodyCharacterVisualConfig* looks = config ? config->GamePlay().BodyCharacterVisualConfig : nullptr;
    return looks ? &looks->ManVisualData : nullptr;
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::Man)

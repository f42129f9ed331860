/*
 * Draws a piece by handing its mesh and albedo texture to the node's renderer, and remembers which
 * piece that is until hidden.
 */
#include "game/levels/cloth/DummyEntity.h"

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/levels/cloth/ClothEntityConfig.h"
#include "game/levels/cloth/ToonMaterialNaming.h"

namespace GameplayLogic::Matching::ClothMatching {

void DummyEntity::Serialize(engine::Archive& a) { a("ClothType", ClothType); }

void DummyEntity::setRefs() { m_MeshRenderer = GetNode()->GetComponent<engine::MeshRenderer>(); }

void DummyEntity::Hide() {
    m_Shown = nullptr;
    // Only the mesh is removed; the material keeps its last texture until Set replaces it.
    if (engine::MeshRenderer* renderer = m_MeshRenderer.Get()) renderer->SetSharedMesh(nullptr);
}

void DummyEntity::Set(const ClothEntityConfig* config) {
    engine::MeshRenderer* renderer = m_MeshRenderer.Get();
    // A null piece changes nothing here, so what was drawn before stays until Hide is called.
    if (!renderer || !config) return;
    m_Shown = config;
    renderer->SetSharedMesh(config->Mesh);
    if (engine::Material* material = renderer->GetMaterial())
        material->SetTexture(ToonMaterialNaming::Albedo, config->AlbedoTexture());
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::DummyEntity)

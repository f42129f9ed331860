/*
 * Keeps what a slot wears and what is drawn for it in step. Set is the central path: it stores the
 * piece, swaps mesh and texture, works out which body pieces stay visible and then tells the
 * listeners. Show goes through Set again, while Hide and ResetItem change the drawing without
 * raising the event.
 */
#include "game/levels/cloth/ClothEntity.h"

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/levels/cloth/BodyPart.h"
#include "game/levels/cloth/CharacterDressingHandler.h"
#include "game/levels/cloth/ClothEntityConfig.h"
#include "game/levels/cloth/ToonMaterialNaming.h"

namespace GameplayLogic::Matching::ClothMatching {

void ClothEntity::Serialize(engine::Archive& a) {
    a("ClothType", ClothType);
    a("m_Body", m_Body);
}

void ClothEntity::setRefs() {
    engine::Node* node = GetNode();
    m_MeshRenderer = node->GetComponent<engine::MeshRenderer>();
    engine::Node* character = characterNode();
    if (!character) return;
    for (BodyPart* part : character->GetComponentsInChildren<BodyPart>(true))
        if (part->ClothType == ClothType) part->ClothEntity = this;
}

engine::Node* ClothEntity::characterNode() const {
    // Slots may ride on the bones of an animated rig; the character is the node with the dressing handler.
    engine::Node* node = GetNode();
    if (auto* handler = node->GetComponentInParent<CharacterDressingHandler>()) return handler->GetNode();
    // Without a handler above, the direct parent stands in; if that is null too, setRefs leaves
    // the body parts unlinked.
    return node->Parent();
}

void ClothEntity::Hide() {
    if (engine::MeshRenderer* renderer = m_MeshRenderer.Get()) renderer->SetSharedMesh(nullptr);
    for (auto& body : m_Body)
        if (engine::Node* n = body.Get()) n->SetActive(true);
}

void ClothEntity::Set(const ClothEntityConfig* config) {
    Cloth = config;
    engine::MeshRenderer* renderer = m_MeshRenderer.Get();
    if (renderer) {
        if (config) {
            renderer->SetSharedMesh(config->Mesh);
            if (engine::Material* material = renderer->GetMaterial())
                material->SetTexture(ToonMaterialNaming::Albedo, config->AlbedoTexture());
        } else {
            renderer->SetSharedMesh(nullptr);
        }
    }
    // Everything is shown before anything is hidden, so pieces covered by the former cloth come
    // back. Going from HidingParts 3 to 1 leaves only the first body piece hidden.
    for (auto& body : m_Body)
        if (engine::Node* n = body.Get()) n->SetActive(true);
    if (Cloth) {
        // A piece without a mesh hides nothing, otherwise the character would have a gap where
        // neither cloth nor body is drawn.
        const bool hasMesh = renderer && renderer->SharedMesh();
        const int hiding = Cloth->HidingParts;
        for (int i = 0; i < hiding && i < static_cast<int>(m_Body.size()); ++i)
            if (engine::Node* n = m_Body[static_cast<std::size_t>(i)].Get()) n->SetActive(!hasMesh);
    }
    // Raised last, so listeners that compare outfits already see the new Cloth. An emptied slot
    // raises it too, and so does Show.
    onChangedCloth.Invoke();
}

void ClothEntity::Show() {
    if (Cloth) Set(Cloth);
}

void ClothEntity::ResetItem() {
    Cloth = nullptr;
    Hide();
}

// Lifts the lock that ForbidToChange set when the outfit became correct, so a pooled character can
// be dressed again when it is next enabled.
void ClothEntity::Init(engine::Node*) { CanGrab = true; }

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::ClothEntity)

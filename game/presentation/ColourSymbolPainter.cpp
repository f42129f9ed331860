/*
 * Keeps a colour symbol on entities, receivers, worn cloth pieces and dragged copies while the
 * setting is on. Refresh does the work: it runs on the first LateUpdate after enabling, when the
 * setting changes, and at a fixed frame interval to catch new objects. It hands each owner to
 * paint, which finds, builds or hides a child node; cloth symbols then go through placeOnPiece. No
 * list of symbols is kept, as each is found again by its node name under the owner.
 */
#include "game/presentation/ColourSymbolPainter.h"

#include <algorithm>
#include <memory>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/StorageManager.h"
#include "game/levels/cloth/ClothEntity.h"
#include "game/levels/cloth/ClothEntityConfig.h"
#include "game/levels/cloth/DummyEntity.h"
#include "game/levels/cloth/OutfitConfig.h"
#include "game/matching/IColourSymbolProvider.h"
#include "game/matching/MatchingEntityBase.h"
#include "game/matching/MatchingReceiverBase.h"
#include "game/presentation/SpriteBillboard.h"

namespace GameplayLogic {

void ColourSymbolPainter::Serialize(engine::Archive& a) {
    a("m_Height", m_Height);
    a("m_Size", m_Size);
    a("m_PieceSize", m_PieceSize);
    a("m_ScanInterval", m_ScanInterval);
    a("m_OutlineColor", m_OutlineColor);
    a("m_FillColor", m_FillColor);
}

void ColourSymbolPainter::OnEnable() {
    // Makes the next LateUpdate refresh whatever the frame counter holds.
    m_dirty = true;
    if (SDK::Savings::StorageManager* storage = SDK::Savings::StorageManager::Instance())
        m_settingToken = storage->ColourSymbols().onValueChanged.Add([this] { Refresh(); });
}

// The subscription captures this, so it has to go before the component does.
void ColourSymbolPainter::OnDisable() {
    if (SDK::Savings::StorageManager* storage = SDK::Savings::StorageManager::Instance())
        storage->ColourSymbols().onValueChanged.Remove(m_settingToken);
    m_settingToken = 0;
}

void ColourSymbolPainter::LateUpdate() {
    // With an interval of 10, nine frames count down to 1 and the tenth reaches 0 and refreshes.
    // An interval of 1 or less refreshes on every call.
    if (!m_dirty && --m_framesToScan > 0) return;
    Refresh();
}

void ColourSymbolPainter::Refresh() {
    // Both are reset before the early return, so a missing scene or storage is retried after an
    // interval, not on every frame.
    m_dirty = false;
    m_framesToScan = m_ScanInterval;
    engine::Scene* scene = GetNode() ? GetNode()->GetScene() : nullptr;
    SDK::Savings::StorageManager* storage = SDK::Savings::StorageManager::Instance();
    if (!scene || !storage) return;
    const bool on = storage->ColourSymbols().IsOn();
    for (Matching::MatchingEntityBase* entity : scene->FindAll<Matching::MatchingEntityBase>(false))
        paint(entity->GetNode(), entity->ConfigAsset(), on, m_Size);
    for (Matching::MatchingReceiverBase* receiver : scene->FindAll<Matching::MatchingReceiverBase>(false))
        paint(receiver->GetNode(), receiver->KindAsset(), on, m_Size);
    // Worn pieces are told apart by their outfit's colour.
    for (Matching::ClothMatching::ClothEntity* piece : scene->FindAll<Matching::ClothMatching::ClothEntity>(false))
        paintPiece(piece->GetNode(), piece->MeshRenderer(), piece->Cloth, on);
    // The copy under the finger shows the symbol of the piece it carries; as a child it follows the drag.
    for (Matching::ClothMatching::DummyEntity* copy : scene->FindAll<Matching::ClothMatching::DummyEntity>(false))
        paintPiece(copy->GetNode(), copy->MeshRenderer(), copy->Shown(), on);
}

void ColourSymbolPainter::paintPiece(engine::Node* owner, const engine::MeshRenderer* renderer,
                                     const Matching::ClothMatching::ClothEntityConfig* cloth, bool on) {
    // A piece that is not visibly drawn passes a null kind below, which makes paint hide its
    // symbol.
    const bool drawn = cloth && renderer && renderer->IsActiveAndEnabled() && !renderer->WorldBounds().Empty();
    // Repeated on every refresh because the spot depends on the camera and the piece's bounds,
    // while paint positions a symbol only on creation.
    if (engine::Node* symbol = paint(owner, drawn ? cloth->CorrectConfig : nullptr, on, m_PieceSize))
        placeOnPiece(symbol, renderer->GetNode());
}

engine::Node* ColourSymbolPainter::SymbolNode(const engine::Node* owner) {
    if (!owner) return nullptr;
    // Only direct children are searched, so a symbol belonging to a nested owner is not mistaken
    // for this one's.
    for (const auto& child : owner->Children())
        if (child->Name() == k_SymbolNodeName) return child.get();
    return nullptr;
}

engine::Node* ColourSymbolPainter::paint(engine::Node* owner, const engine::Asset* kind, bool on, float size) {
    // A null kind, such as a receiver that has none yet, casts to null and takes the hiding path,
    // as does an asset without the interface.
    const auto* provider = dynamic_cast<const Matching::IColourSymbolProvider*>(kind);
    engine::ui::Sprite* symbol = provider ? provider->ColourSymbol() : nullptr;
    engine::Node* node = SymbolNode(owner);
    if (!on || !symbol) {
        // Hidden, not destroyed, so the same node serves again when the symbol returns.
        if (node) node->SetActive(false);
        return nullptr;
    }
    if (!node) {
        // Built detached so the billboard wakes with its sprite already set.
        auto fresh = std::make_unique<engine::Node>(k_SymbolNodeName);
        auto* billboard = fresh->AddComponent<SpriteBillboard>();
        billboard->SetLook(size, true, m_OutlineColor, m_FillColor);
        billboard->SetSprite(symbol);
        // Ownership passes to the scene; node is only a borrowed pointer from here on.
        node = owner->GetScene()->Adopt(std::move(fresh), owner);
        // Upright above the owner and the same size whatever the owner's scale.
        const glm::vec3 scale = owner->LossyScale();
        // An owner scaled by 2 gets a child scale of 0.5. Only x is read, so the size holds for
        // uniform scales; a zero scale counts as 1 to avoid dividing by zero.
        node->SetLocalScale(glm::vec3(1.f / (scale.x != 0.f ? scale.x : 1.f)));
        // Above the owner's top, so a tall character's head does not hide it.
        float top = owner->Position().y;
        for (const engine::MeshRenderer* mesh : owner->GetComponentsInChildren<engine::MeshRenderer>(false))
            if (!mesh->WorldBounds().Empty()) top = std::max(top, mesh->WorldBounds().max.y);
        // With the owner at height 0 and m_Height 1.5, a top of 1.8 gives 1.95, while a top of 0.5
        // gives 1.5. Later the symbol just follows its parent.
        node->SetPosition(glm::vec3(owner->Position().x, std::max(top + 0.15f, owner->Position().y + m_Height), owner->Position().z));
    }
    // A carried entity moves to the overlay layer and its symbol goes with it.
    if (node->Layer() != owner->Layer()) node->SetLayer(owner->Layer());
    node->SetActive(true);
    auto* billboard = node->GetComponent<SpriteBillboard>();
    // The kind can change after creation, for example when a receiver takes one, so an existing
    // symbol swaps its sprite.
    if (billboard && billboard->GetSprite() != symbol) billboard->SetSprite(symbol);
    return node;
}

void ColourSymbolPainter::placeOnPiece(engine::Node* symbol, const engine::Node* piece) const {
    const engine::Camera* camera = engine::Camera::Main();
    const auto* renderer = piece ? piece->GetComponent<engine::MeshRenderer>() : nullptr;
    // Without a camera or renderer the symbol stays where it was.
    if (!camera || !renderer) return;
    const engine::Bounds bounds = renderer->WorldBounds();
    const glm::vec3 centre = bounds.Center();
    const glm::vec3 toCamera = camera->GetNode()->Position() - centre;
    const float distance = glm::length(toCamera);
    // An eye exactly at the centre gives no direction, and the division below would fail.
    if (distance <= 0.f) return;
    // Just outside the piece towards the eye, so the piece does not hide it.
    const glm::vec3 extent = bounds.max - bounds.min;
    // Uses the narrower horizontal side: extents of 0.4 and 0.2 give 0.1 + 0.05 = 0.15 from the
    // centre.
    const float reach = 0.5f * std::min(extent.x, extent.z) + 0.05f;
    const glm::vec3 at = centre + toCamera / distance * reach;
    // Shifts of up to 0.01 are ignored, so the node is not moved for tiny changes.
    if (glm::length(symbol->Position() - at) > 0.01f) symbol->SetPosition(at);
}

}  // namespace GameplayLogic

TT_REGISTER_COMPONENT(GameplayLogic::ColourSymbolPainter)

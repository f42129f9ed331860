#include "game/presentation/ColourSymbolPainter.h"

#include <memory>

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/core/StorageManager.h"
#include "game/matching/IColourSymbolProvider.h"
#include "game/matching/MatchingEntityBase.h"
#include "game/matching/MatchingReceiverBase.h"
#include "game/presentation/SpriteBillboard.h"

namespace GameplayLogic {

void ColourSymbolPainter::Serialize(engine::Archive& a) {
    a("m_Height", m_Height);
    a("m_Size", m_Size);
    a("m_ScanInterval", m_ScanInterval);
    a("m_OutlineColor", m_OutlineColor);
    a("m_FillColor", m_FillColor);
}

void ColourSymbolPainter::OnEnable() {
    m_dirty = true;
    if (SDK::Savings::StorageManager* storage = SDK::Savings::StorageManager::Instance())
        m_settingToken = storage->ColourSymbols().onValueChanged.Add([this] { Refresh(); });
}

void ColourSymbolPainter::OnDisable() {
    if (SDK::Savings::StorageManager* storage = SDK::Savings::StorageManager::Instance())
        storage->ColourSymbols().onValueChanged.Remove(m_settingToken);
    m_settingToken = 0;
}

void ColourSymbolPainter::LateUpdate() {
    if (!m_dirty && --m_framesToScan > 0) return;
    Refresh();
}

void ColourSymbolPainter::Refresh() {
    m_dirty = false;
    m_framesToScan = m_ScanInterval;
    engine::Scene* scene = GetNode() ? GetNode()->GetScene() : nullptr;
    SDK::Savings::StorageManager* storage = SDK::Savings::StorageManager::Instance();
    if (!scene || !storage) return;
    const bool on = storage->ColourSymbols().IsOn();
    for (Matching::MatchingEntityBase* entity : scene->FindAll<Matching::MatchingEntityBase>(false))
        paint(entity->GetNode(), entity->ConfigAsset(), on);
    for (Matching::MatchingReceiverBase* receiver : scene->FindAll<Matching::MatchingReceiverBase>(false))
        paint(receiver->GetNode(), receiver->KindAsset(), on);
}

engine::Node* ColourSymbolPainter::SymbolNode(const engine::Node* owner) {
    if (!owner) return nullptr;
    for (const auto& child : owner->Children())
        if (child->Name() == k_SymbolNodeName) return child.get();
    return nullptr;
}

void ColourSymbolPainter::paint(engine::Node* owner, const engine::Asset* kind, bool on) {
    const auto* provider = dynamic_cast<const Matching::IColourSymbolProvider*>(kind);
    engine::ui::Sprite* symbol = provider ? provider->ColourSymbol() : nullptr;
    engine::Node* node = SymbolNode(owner);
    if (!on || !symbol) {
        if (node) node->SetActive(false);
        return;
    }
    if (!node) {
        // Built detached so the billboard wakes with its sprite already set.
        auto fresh = std::make_unique<engine::Node>(k_SymbolNodeName);
        auto* billboard = fresh->AddComponent<SpriteBillboard>();
        billboard->SetLook(m_Size, true, m_OutlineColor, m_FillColor);
        billboard->SetSprite(symbol);
        node = owner->GetScene()->Adopt(std::move(fresh), owner);
        // Upright above the owner and the same size whatever the owner's scale.
        const glm::vec3 scale = owner->LossyScale();
        node->SetLocalScale(glm::vec3(1.f / (scale.x != 0.f ? scale.x : 1.f)));
        node->SetPosition(owner->Position() + glm::vec3(0.f, m_Height, 0.f));
    }
    // A carried entity moves to the overlay layer and its symbol goes with it.
    if (node->Layer() != owner->Layer()) node->SetLayer(owner->Layer());
    node->SetActive(true);
    auto* billboard = node->GetComponent<SpriteBillboard>();
    if (billboard && billboard->GetSprite() != symbol) billboard->SetSprite(symbol);
}

}  // namespace GameplayLogic

TT_REGISTER_COMPONENT(GameplayLogic::ColourSymbolPainter)

/*
 * Joins the two halves of an item-box level: the spawner that lays out items and the handler that
 * brings boxes. Both get m_SpawnAmount, so the items of one kind exactly fill one box. The handler
 * is kept inactive by setRefs, woken through Init in OnEnable and put to sleep again in OnDisable.
 */
#include "game/levels/item_box/ItemBoxMatchingLevel.h"

#include <string>

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "game/levels/item_box/BoxHandler.h"
#include "game/levels/item_box/ItemBoxMatchingConfig.h"
#include "game/levels/item_box/ItemSpawner.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

void ItemBoxMatchingLevel::Serialize(engine::Archive& a) {
    Level::Serialize(a);
    a("m_SpawnAmount", m_SpawnAmount);
    a("m_Configs", m_Configs);
    a("m_NeededBoxAmount", m_NeededBoxAmount);
}

void ItemBoxMatchingLevel::setRefs() {
    Level::setRefs();
    engine::Node* node = GetNode();
    m_ItemSpawner = node->GetComponentInChildren<ItemSpawner>(true);
    m_BoxHandler = node->GetComponentInChildren<BoxHandler>(true);
    // The handler comes alive only through Init, once the level has laid out its items.
    if (BoxHandler* handler = m_BoxHandler.Get(); handler && handler->GetNode()->ActiveSelf())
        handler->GetNode()->SetActive(false);
}

// Relies on setRefs having found the children. Problems are gathered without stopping at the
// first. With 5 configs, 1 to 5 boxes are accepted.
void ItemBoxMatchingLevel::CheckContent(engine::ContentReport& report) const {
    if (!m_ItemSpawner) report.Problem("an item-box level needs an ItemSpawner among its children");
    if (!m_BoxHandler) report.Problem("an item-box level needs a BoxHandler among its children");
    if (m_Configs.empty()) report.Problem("an item-box level needs at least one item config");
    if (m_SpawnAmount <= 0) report.Problem("m_SpawnAmount must be positive");
    // Every box takes m_SpawnAmount items of one kind, so there cannot be more boxes than kinds.
    if (m_NeededBoxAmount <= 0 || m_NeededBoxAmount > static_cast<int>(m_Configs.size()))
        report.Problem("m_NeededBoxAmount must be between 1 and the number of configs (" +
                       std::to_string(m_Configs.size()) + ")");
}

void ItemBoxMatchingLevel::OnEnable() {
    Level::OnEnable();
    // With 4 configs and an amount of 3 this lays out 12 items; 2 needed boxes then use 6 of them.
    if (ItemSpawner* spawner = m_ItemSpawner.Get()) spawner->Init(m_Configs, m_SpawnAmount);
    if (BoxHandler* handler = m_BoxHandler.Get()) handler->Init(m_NeededBoxAmount, m_SpawnAmount);
}

void ItemBoxMatchingLevel::OnDisable() {
    // Switching the node off runs the handler's OnDisable, which lets go of its current box; the
    // next OnEnable starts it afresh through Init.
    if (BoxHandler* handler = m_BoxHandler.Get()) handler->GetNode()->SetActive(false);
}

}  // namespace GameplayLogic::Matching::ItemBoxMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ItemBoxMatching::ItemBoxMatchingLevel)

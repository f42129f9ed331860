/*
 * Gathers the per-type parts below its node and lets one of them at a time draw the dragged piece.
 */
#include "game/levels/cloth/Dummy.h"

#include "engine/core/Node.h"
#include "game/levels/cloth/ClothEntityConfig.h"
#include "game/levels/cloth/DummyEntity.h"

namespace GameplayLogic::Matching::ClothMatching {

void Dummy::setRefs() {
    m_ClothEntities.clear();
    for (DummyEntity* entity : GetNode()->GetComponentsInChildren<DummyEntity>(true)) m_ClothEntities.emplace_back(entity);
}

void Dummy::Show(const ClothEntityConfig* config) {
    GetNode()->SetActive(true);
    // Every part is cleared first, so a shirt shown earlier does not linger beside a hat.
    for (auto& entity : m_ClothEntities)
        if (DummyEntity* e = entity.Get()) e->Hide();
    // A null piece leaves the copy active but with nothing drawn.
    if (!config) return;
    for (auto& entity : m_ClothEntities) {
        DummyEntity* e = entity.Get();
        if (e && e->ClothType == config->ClothType) {
            e->Set(config);
            return;
        }
    }
}

void Dummy::Hide() { GetNode()->SetActive(false); }

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::Dummy)

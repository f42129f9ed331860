#include "game/levels/cloth/CharacterDressingHandler.h"

#include <vector>

#include "engine/core/Node.h"
#include "game/core/GameManager.h"
#include "game/levels/cloth/ClothEntity.h"
#include "game/levels/cloth/ClothEntityConfig.h"
#include "game/levels/cloth/ClothRandomizer.h"
#include "game/levels/cloth/OutfitConfig.h"

namespace GameplayLogic::Matching::ClothMatching {

void CharacterDressingHandler::setRefs() {
    m_ClothEntities.clear();
    for (ClothEntity* slot : GetNode()->GetComponentsInChildren<ClothEntity>(true)) m_ClothEntities.emplace_back(slot);
}

void CharacterDressingHandler::Init(ClothRandomizer* level) { m_Level = level; }

void CharacterDressingHandler::OnEnable() {
    SDK::GameManager::onLevelStarted.Add(this, &CharacterDressingHandler::onLevelStarted);
    m_WaitingForStart = true;
    for (auto& slot : m_ClothEntities)
        if (ClothEntity* s = slot.Get()) s->Init(GetNode());
}

void CharacterDressingHandler::OnDisable() {
    if (m_WaitingForStart) SDK::GameManager::onLevelStarted.Remove(this, &CharacterDressingHandler::onLevelStarted);
    m_WaitingForStart = false;
    unsubscribeSlots();
}

void CharacterDressingHandler::onLevelStarted() {
    SDK::GameManager::onLevelStarted.Remove(this, &CharacterDressingHandler::onLevelStarted);
    m_WaitingForStart = false;
    // Only changes made from now on count: the randomizer's dealing happened before the start.
    for (auto& slot : m_ClothEntities)
        if (ClothEntity* s = slot.Get()) s->onChangedCloth.Add(this, &CharacterDressingHandler::onChangedCloth);
    m_Listening = true;
}

void CharacterDressingHandler::unsubscribeSlots() {
    if (!m_Listening) return;
    for (auto& slot : m_ClothEntities)
        if (ClothEntity* s = slot.Get()) s->onChangedCloth.Remove(this, &CharacterDressingHandler::onChangedCloth);
    m_Listening = false;
}

void CharacterDressingHandler::onChangedCloth() {
    if (!m_Listening || !IsCorrectOutfit()) return;
    onCorrectOutfit.Invoke();
    for (auto& slot : m_ClothEntities)
        if (ClothEntity* s = slot.Get()) s->ForbidToChange();
    unsubscribeSlots();
}

bool CharacterDressingHandler::IsCorrectOutfit() const {
    const ClothRandomizer* level = m_Level.Get();
    // Excluded kinds drop out of the comparison; the slots on either side of one are compared
    // with each other, so an excluded kind in the middle cannot hide a mixed outfit.
    std::vector<const ClothEntity*> compared;
    for (const auto& slot : m_ClothEntities)
        if (const ClothEntity* s = slot.Get(); s && !(level && level->IsExcluded(s->ClothType))) compared.push_back(s);
    for (std::size_t i = 0; i + 1 < compared.size(); ++i) {
        const ClothEntity* a = compared[i];
        const ClothEntity* b = compared[i + 1];
        if (!a->Cloth) {
            // Only the hat slot may be empty: right exactly when the worn outfit has no hat.
            const OutfitConfig* outfit = b->Cloth ? b->Cloth->CorrectConfig : nullptr;
            if (outfit)
                for (const ClothEntityConfig* piece : outfit->Clothes())
                    if (piece && piece->ClothType == eClothType::Hat) return false;
            continue;
        }
        if (!b->Cloth || a->Cloth->CorrectConfig != b->Cloth->CorrectConfig) return false;
    }
    return true;
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::CharacterDressingHandler)

/*
 * Deals the pieces of the level's outfits to the characters so that they start out mixed up.
 * Randomize gathers the allowed pieces and the free slots, puts each piece into a random slot of
 * its own kind and then checks the result with IsCorrectOutfit. A character that came out right by
 * chance goes to changeCharacter, which swaps one slot with somebody else. Excluded kinds are left
 * out of both the dealing and the swapping.
 */
#include "game/levels/cloth/ClothRandomizer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/content/Archive.h"
#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "game/core/ListExtension.h"
#include "game/levels/cloth/CharacterDressingHandler.h"
#include "game/levels/cloth/CharacterPointData.h"
#include "game/levels/cloth/ClothEntity.h"
#include "game/levels/cloth/ClothEntityConfig.h"
#include "game/levels/cloth/OutfitConfig.h"

namespace GameplayLogic::Matching::ClothMatching {

namespace {
// The upper bound is exclusive: a size of 3 gives 0, 1 or 2. Callers make sure the list is not
// empty.
int randomIndex(std::size_t size) { return engine::Random::Range(0, static_cast<int>(size)); }
}  // namespace

void ClothRandomizer::Serialize(engine::Archive& a) {
    a("m_ExcludedClothes", m_ExcludedClothes);
    a("m_UsedClothConfigs", m_UsedClothConfigs);
}

void ClothRandomizer::CheckContent(engine::ContentReport& report) const {
    const CharacterPointData* points = GetNode()->GetComponentInChildren<CharacterPointData>(true);
    // One outfit is needed per standing place, so 3 outfits for 4 points are reported. Empty
    // entries in the outfit list count towards its size.
    if (points && points->Amount() != static_cast<int>(m_UsedClothConfigs.size())) {
        const std::string line = "For " + GetNode()->Name() + " incorrect amount!";
        engine::Log::Error("{0}", line);
        report.Problem(line);
    }
}

bool ClothRandomizer::IsExcluded(eClothType type) const {
    return std::find(m_ExcludedClothes.begin(), m_ExcludedClothes.end(), type) != m_ExcludedClothes.end();
}

void ClothRandomizer::Randomize(const std::vector<CharacterDressingHandler*>& handlers) {
    // A copy is kept because the pool refills its one list on the next request.
    m_CharacterDressingHandlers = handlers;

    m_AvailableConfigs.clear();
    for (const OutfitConfig* outfit : m_UsedClothConfigs) {
        if (!outfit) continue;
        for (const ClothEntityConfig* piece : outfit->Clothes())
            if (piece && !IsExcluded(piece->ClothType)) m_AvailableConfigs.push_back(piece);
    }

    m_AvailableEntities.clear();
    for (CharacterDressingHandler* handler : m_CharacterDressingHandlers) {
        handler->Init(this);
        for (auto& slotHandle : handler->ClothEntities()) {
            ClothEntity* slot = slotHandle.Get();
            if (!slot) continue;
            // Slots of excluded kinds are emptied as well, so a pooled character keeps nothing
            // from the level before. They just never join the free slots.
            slot->ResetItem();
            if (!IsExcluded(slot->ClothType)) m_AvailableEntities.push_back(slot);
        }
    }

    SDK::Extensions::ListExtension::ShuffleList(m_AvailableConfigs);
    SDK::Extensions::ListExtension::ShuffleList(m_AvailableEntities);
    // Each pass removes one piece, whether or not it finds a slot, so the loop ends after as many
    // passes as there are pieces.
    while (!m_AvailableConfigs.empty()) {
        const int pieceIndex = randomIndex(m_AvailableConfigs.size());
        const ClothEntityConfig* piece = m_AvailableConfigs[static_cast<std::size_t>(pieceIndex)];
        m_TemporaryEntities.clear();
        for (ClothEntity* slot : m_AvailableEntities)
            if (slot->ClothType == piece->ClothType) m_TemporaryEntities.push_back(slot);
        m_AvailableConfigs.erase(m_AvailableConfigs.begin() + pieceIndex);
        // More pieces of a kind than slots of it is a content fault; the piece is left out.
        if (m_TemporaryEntities.empty()) continue;
        ClothEntity* slot = m_TemporaryEntities[static_cast<std::size_t>(randomIndex(m_TemporaryEntities.size()))];
        slot->Set(piece);
        // A filled slot leaves the free list, so no later piece can overwrite it. The search
        // cannot fail, as the slot was taken from this list.
        m_AvailableEntities.erase(std::find(m_AvailableEntities.begin(), m_AvailableEntities.end(), slot));
    }

    for (int i = 0; i < static_cast<int>(m_CharacterDressingHandlers.size()); ++i)
        if (m_CharacterDressingHandlers[static_cast<std::size_t>(i)]->IsCorrectOutfit()) changeCharacter(i);
}

// Breaks up a correct outfit by trading one slot with the same kind of slot on another character.
// If character 0 wears hat and shirt of outfit A and character 1 those of B, trading shirts leaves
// both of them mixed.
void ClothRandomizer::changeCharacter(int index) {
    const int count = static_cast<int>(m_CharacterDressingHandlers.size());
    // With one character there is nobody to swap with.
    if (count < 2) return;
    m_TemporaryEntities.clear();
    for (auto& slotHandle : m_CharacterDressingHandlers[static_cast<std::size_t>(index)]->ClothEntities())
        if (ClothEntity* slot = slotHandle.Get(); slot && !IsExcluded(slot->ClothType)) m_TemporaryEntities.push_back(slot);
    if (m_TemporaryEntities.empty()) return;

    ClothEntity* picked = m_TemporaryEntities[static_cast<std::size_t>(randomIndex(m_TemporaryEntities.size()))];
    // The second draw starts at index 1 and so passes over the first slot. When that first slot is
    // the empty hat slot, the draw lands on one of the others; with 3 slots it gives index 1 or 2.
    if (!picked->Cloth && m_TemporaryEntities.size() > 1)
        picked = m_TemporaryEntities[static_cast<std::size_t>(
            engine::Random::Range(1, static_cast<int>(m_TemporaryEntities.size())))];

    // Redraws until somebody else comes up, which relies on the check above for at least two
    // characters. With 3 characters and index 1, only 0 or 2 ends the loop.
    int other = index;
    while (other == index) other = engine::Random::Range(0, count);
    ClothEntity* target = nullptr;
    for (auto& slotHandle : m_CharacterDressingHandlers[static_cast<std::size_t>(other)]->ClothEntities()) {
        ClothEntity* slot = slotHandle.Get();
        if (slot && slot->ClothType == picked->ClothType) {
            target = slot;
            break;
        }
    }
    // Nothing has been changed up to here, so giving up leaves both characters as they were dealt.
    if (!target) {
        engine::Log::Error("Not found!");
        return;
    }
    // Set overwrites Cloth, so the old piece is saved first. Either side may be null, in which
    // case the empty slot changes places along with the piece.
    const ClothEntityConfig* former = picked->Cloth;
    picked->Set(target->Cloth);
    target->Set(former);
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::ClothRandomizer)

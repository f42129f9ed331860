/*
 * Searches a cloth level for one swap that gives a wrongly dressed character a piece it needs, or
 * rids it of one it should not wear. NextSwap derives the character's target outfit, compares its
 * slots with that outfit and looks for someone to trade with. It keeps no state of its own, so
 * each call judges the level as it stands.
 */
#include "game/levels/cloth/ClothSwapFinder.h"

#include <vector>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "game/levels/cloth/BodyPart.h"
#include "game/levels/cloth/CharacterDressingHandler.h"
#include "game/levels/cloth/ClothEntity.h"
#include "game/levels/cloth/ClothEntityConfig.h"
#include "game/levels/cloth/ClothMatchingLevel.h"
#include "game/levels/cloth/ClothRandomizer.h"
#include "game/levels/cloth/OutfitConfig.h"

namespace GameplayLogic::Matching::ClothMatching {

namespace {

ClothEntity* slotOf(const CharacterDressingHandler& handler, eClothType type) {
    for (auto& slot : handler.ClothEntities())
        if (slot.Get() && slot->ClothType == type) return slot.Get();
    return nullptr;
}

BodyPart* partOf(const CharacterDressingHandler& handler, const ClothEntity* slot) {
    for (BodyPart* part : handler.GetNode()->GetComponentsInChildren<BodyPart>(false))
        if (part->ClothEntity.Get() == slot) return part;
    return nullptr;
}

const ClothEntityConfig* pieceOf(const OutfitConfig* outfit, eClothType type) {
    if (outfit)
        for (const ClothEntityConfig* piece : outfit->Clothes())
            if (piece && piece->ClothType == type) return piece;
    return nullptr;
}

// What a character aims for: the outfit of the first compared piece it wears after the hat.
const OutfitConfig* targetOf(const CharacterDressingHandler& handler, const ClothRandomizer& randomizer) {
    for (auto& slot : handler.ClothEntities()) {
        const ClothEntity* s = slot.Get();
        if (!s || s->ClothType == eClothType::Hat || randomizer.IsExcluded(s->ClothType) || !s->Cloth) continue;
        return s->Cloth->CorrectConfig;
    }
    return nullptr;
}

}  // namespace

bool ClothSwapFinder::NextSwap(const ClothMatchingLevel& level, BodyPart*& from, BodyPart*& onto) {
    const ClothRandomizer* randomizer = level.GetClothRandomizer();
    if (!randomizer) return false;
    const std::vector<CharacterDressingHandler*>& people = randomizer->DressingHandlers();
    for (CharacterDressingHandler* me : people) {
        if (me->IsCorrectOutfit()) continue;
        const OutfitConfig* target = targetOf(*me, *randomizer);
        for (auto& slotHandle : me->ClothEntities()) {
            ClothEntity* mine = slotHandle.Get();
            if (!mine || randomizer->IsExcluded(mine->ClothType)) continue;
            // Null when the target outfit has no piece of this type or there is no target; the
            // slot should then end up empty.
            const ClothEntityConfig* wanted = pieceOf(target, mine->ClothType);
            // Two nulls match as well, so a slot that ought to be empty and is empty needs no
            // swap.
            if (mine->Cloth == wanted) continue;
            for (CharacterDressingHandler* other : people) {
                if (other == me) continue;
                ClothEntity* theirs = slotOf(*other, mine->ClothType);
                // The other slot must hold exactly the wanted piece, or be empty when this one has
                // to be emptied.
                if (!theirs || theirs->Cloth != wanted || !theirs->CanGrab) continue;
                // Only a slot holding a piece can be picked up; the swap is the same either way.
                const bool fromMine = wanted == nullptr;
                // If shoes are wanted, the other's shoes are dragged onto this character; if its
                // hat has to go, the hat is dragged onto the other's empty slot.
                from = partOf(fromMine ? *me : *other, fromMine ? mine : theirs);
                onto = partOf(fromMine ? *other : *me, fromMine ? theirs : mine);
                // Without both body parts the search goes on, so the two outputs are meaningful
                // only when the result is true.
                if (from && onto) return true;
            }
        }
    }
    return false;
}

bool ClothSwapFinder::Centre(const BodyPart& part, glm::vec3& centre) {
    auto* collider = part.GetNode()->GetComponent<engine::Collider>();
    glm::vec3 min, max;
    if (!collider || !collider->GetWorldBounds(min, max)) return false;
    // Bounds from (0, 1, 0) to (2, 3, 4) give (1, 2, 2).
    centre = (min + max) * 0.5f;
    return true;
}

}  // namespace GameplayLogic::Matching::ClothMatching

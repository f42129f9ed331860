/*
 * Lets a player swap clothes between two slots by dragging. Grab hides the slot and shows its
 * piece on a pooled dummy, SetPosition moves that dummy, and Receive on the part below swaps the
 * pieces and then releases the dragged part. m_Dummy marks a drag in progress, and without it
 * moving and releasing do nothing.
 */
#include "game/levels/cloth/BodyPart.h"

#include "engine/content/Archive.h"
#include "engine/core/Node.h"
#include "game/levels/cloth/CharacterPool.h"
#include "game/levels/cloth/ClothEntity.h"
#include "game/levels/cloth/Dummy.h"

namespace GameplayLogic::Matching::ClothMatching {

void BodyPart::Serialize(engine::Archive& a) { a("ClothType", ClothType); }

void BodyPart::Grab() {
    ClothMatching::ClothEntity* slot = ClothEntity.Get();
    if (!slot || !slot->CanGrab || !slot->Cloth) return;
    CharacterPool* pool = CharacterPool::Instance();
    Dummy* dummy = pool ? pool->GetDummy() : nullptr;
    if (!dummy) return;
    m_Dummy = dummy;
    dummy->Show(slot->Cloth);
    slot->Hide();
}

void BodyPart::SetPosition(const glm::vec3& position) {
    if (Dummy* dummy = m_Dummy.Get()) dummy->GetNode()->SetPosition(position);
}

void BodyPart::Release(bool) {
    Dummy* dummy = m_Dummy.Get();
    if (!dummy) return;
    dummy->Hide();
    m_Dummy = nullptr;
    if (ClothMatching::ClothEntity* slot = ClothEntity.Get()) slot->Show();
}

void BodyPart::Receive(SDK::InputLogic::DragAndInteract::IDraggable* draggable) {
    auto* dropped = dynamic_cast<BodyPart*>(draggable);
    ClothMatching::ClothEntity* mine = ClothEntity.Get();
    ClothMatching::ClothEntity* theirs = dropped ? dropped->ClothEntity.Get() : nullptr;
    if (dropped && dropped->HasDummy() && mine && theirs && dropped->ClothType == mine->ClothType &&
        theirs != mine && mine->CanGrab) {
        // Held here because both slots change: with a red hat here and a blue one there, theirs
        // gets red, then mine gets blue.
        const ClothEntityConfig* theirPiece = theirs->Cloth;
        theirs->Set(mine->Cloth);
        mine->Set(theirPiece);
    }
    // Released even when the swap was refused, so the dragged slot shows again; after a swap it
    // comes last, since HasDummy() needs the dummy.
    if (draggable) draggable->Release(true);
}

}  // namespace GameplayLogic::Matching::ClothMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ClothMatching::BodyPart)

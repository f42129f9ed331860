/*
 * Stores all items lying in a box, where the base spot tracks a single entity. Place adds an item
 * to m_PlacedEntities, and throwBack takes a wrong one out again, at once or after its own wait.
 * The list holds handles that can outlive their items, so the counts skip dead entries. The base's
 * m_PlacedEntity is cleared whenever the item it refers to leaves the list.
 */
#include "game/levels/item_box/BoxSpot.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/content/Archive.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/NodeTweens.h"
#include "game/matching/MatchingEntityBase.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

void BoxSpot::Serialize(engine::Archive& a) {
    Spot::Serialize(a);
    a("m_PlacingRadius", m_PlacingRadius);
}

// An item whose destruction is requested no longer counts, so its place is free before its handle
// empties.
int BoxSpot::PlacedCount() const {
    int count = 0;
    for (const auto& entity : m_PlacedEntities)
        if (entity && !entity->IsDestroyRequested()) ++count;
    return count;
}

std::vector<MatchingEntityBase*> BoxSpot::PlacedNow() const {
    std::vector<MatchingEntityBase*> placed;
    for (const auto& entity : m_PlacedEntities)
        if (entity && !entity->IsDestroyRequested()) placed.push_back(entity.Get());
    return placed;
}

// Before Init the needed amount is 0, and 0 >= 0 makes the spot read as full.
bool BoxSpot::IsTaken() const { return PlacedCount() >= m_NeededAmount; }

// Kinds are compared by asset identity. With 3 needed, two items of one kind and one of another
// fill the spot, but it is not taken by either kind.
bool BoxSpot::IsTakenByKind(const engine::Asset* kind) const {
    int count = 0;
    for (const auto& entity : m_PlacedEntities)
        if (entity && !entity->IsDestroyRequested() && entity->ConfigAsset() == kind) ++count;
    return count >= m_NeededAmount;
}

void BoxSpot::OnDisable() {
    Spot::OnDisable();
    // A wait left running could throw an item back after the spot has been given a new round.
    for (engine::TweenHandle& wait : m_WaitingTweens) wait.Kill(false);
    m_WaitingTweens.clear();
}

void BoxSpot::Init(int neededAmount) {
    m_NeededAmount = neededAmount;
    m_PlacedEntities.clear();
    m_PlacedEntity.Reset();
}

void BoxSpot::Place(MatchingEntityBase* entity) {
    Spot::Place(entity);
    // A null entity goes to the base but never enters the list.
    if (entity) m_PlacedEntities.emplace_back(entity);
}

void BoxSpot::updateEntityTransform() {
    MatchingEntityBase* entity = m_PlacedEntity.Get();
    if (!entity) return;
    engine::Node* node = entity->GetNode();
    node->SetParent(GetNode(), true);
    // The item keeps falling from where it was let go, but never outside the box's sphere.
    const glm::vec3 centre = GetNode()->Position();
    const glm::vec3 offset = node->Position() - centre;
    const float distance = glm::length(offset);
    // The offset is scaled back onto the sphere: with a radius of 0.8, an item 1.6 away keeps its
    // direction and ends at 0.8. The division is only reached when the distance exceeds the
    // radius, so for a radius of zero or more it never divides by zero.
    if (distance > m_PlacingRadius) node->SetPosition(centre + offset / distance * m_PlacingRadius);
}

void BoxSpot::WaitAndThrowBack(MatchingEntityBase* entity, float waitingTime) {
    if (!entity) return;
    // No wait means the item leaves within this call.
    if (waitingTime <= 0.f) {
        throwBack(entity);
        return;
    }
    // Both are held by handle, since the spot or the item may be gone when the wait ends.
    engine::Handle<BoxSpot> self(this);
    engine::Handle<MatchingEntityBase> thrown(entity);
    // Finished waits are dropped so the list only holds pending ones.
    std::erase_if(m_WaitingTweens, [](const engine::TweenHandle& wait) { return !wait.IsActive(); });
    // Each wait is stored so that OnDisable can stop them all.
    m_WaitingTweens.push_back(engine::DelayedCall(waitingTime, [self, thrown] {
                                  BoxSpot* spot = self.Get();
                                  MatchingEntityBase* item = thrown.Get();
                                  if (spot && item) spot->throwBack(item);
                              }).SetIgnoreTimeScale(true));
}

void BoxSpot::throwBack(MatchingEntityBase* entity) {
    // Handles that no longer resolve are swept out along with the entity.
    std::erase_if(m_PlacedEntities, [entity](const engine::Handle<MatchingEntityBase>& placed) {
        return !placed || placed.Get() == entity;
    });
    if (m_PlacedEntity.Get() == entity) m_PlacedEntity.Reset();
    // Called last, so the item's place is already free when its flight begins.
    entity->ThrowBack();
}

void BoxSpot::HideAll() {
    // A copy: hiding an item can make its holder reach back into this box.
    std::vector<engine::Handle<MatchingEntityBase>> placed;
    // The swap leaves the member list empty, so a call back into this spot cannot disturb the
    // loop.
    placed.swap(m_PlacedEntities);
    for (const auto& handle : placed)
        if (MatchingEntityBase* entity = handle.Get(); entity && !entity->IsHidden()) entity->disableAndIvokeOnHidden();
    m_PlacedEntity.Reset();
}

// The items stay in the list, so HideAll can still hand them back after the shrink.
void BoxSpot::ShrinkItems() {
    for (const auto& handle : m_PlacedEntities)
        if (MatchingEntityBase* entity = handle.Get())
            engine::Tweens::Scale(entity->GetNode(), k_ShrinkScale, k_ShrinkTime);
}

}  // namespace GameplayLogic::Matching::ItemBoxMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::ItemBoxMatching::BoxSpot)

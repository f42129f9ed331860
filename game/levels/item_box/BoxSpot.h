#pragma once
#include <vector>

#include "engine/content/TypeRegistry.h"
#include "engine/tween/TweenHandle.h"
#include "game/matching/Spot.h"

namespace GameplayLogic::Matching::ItemBoxMatching {

// The one spot of a box: holds up to m_NeededAmount items, each kept within m_PlacingRadius of
// its centre, and sends every wrong item home after its own wait.
class BoxSpot : public Spot {
    TT_TYPE(BoxSpot)
public:
    static constexpr float k_ShrinkScale = 0.8f;
    static constexpr float k_ShrinkTime = 0.25f;

    // Full of items, right or wrong: the box accepts nothing more until one leaves.
    bool IsTaken() const override;
    // Holds as many items of `kind` as it takes.
    bool IsTakenByKind(const engine::Asset* kind) const override;

    void Serialize(engine::Archive& a) override;
    void OnDisable() override;

    void Place(MatchingEntityBase* entity) override;

    // Capacity for a new round; the box is empty again.
    void Init(int neededAmount);
    // Hides every placed item still in play (their holders return to the pool), then forgets them.
    void HideAll();
    void ShrinkItems();

    using Spot::WaitAndThrowBack;
    // Throws this very item back after `waitingTime` unscaled seconds; several waits may run at once.
    void WaitAndThrowBack(MatchingEntityBase* entity, float waitingTime);

    int NeededAmount() const { return m_NeededAmount; }
    int Capacity() const override { return m_NeededAmount; }
    std::vector<MatchingEntityBase*> PlacedNow() const override;
    float PlacingRadius() const { return m_PlacingRadius; }
    int PlacedCount() const;
    const std::vector<engine::Handle<MatchingEntityBase>>& PlacedEntities() const { return m_PlacedEntities; }

protected:
    void updateEntityTransform() override;
    // The spot's own throw-back (one held entity) stays callable beside the one for a chosen entity.
    using Spot::throwBack;

private:
    void throwBack(MatchingEntityBase* entity);

    int m_NeededAmount = 0;
    float m_PlacingRadius = 0.8f;
    std::vector<engine::Handle<MatchingEntityBase>> m_PlacedEntities;
    std::vector<engine::TweenHandle> m_WaitingTweens;
};

}  // namespace GameplayLogic::Matching::ItemBoxMatching

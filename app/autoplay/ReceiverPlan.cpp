/*
 * Weighs supply against demand per kind to choose what an empty receiver takes. Of fills both
 * sides from the level as it stands, LeftOver subtracts them, and KindFor picks the largest
 * surplus. The caller reserves that choice before asking again, or two receivers could count on
 * the same entities.
 */
#include "app/autoplay/ReceiverPlan.h"

#include <algorithm>
#include <set>

#include "game/matching/MatchingEntityBase.h"
#include "game/matching/MatchingReceiverBase.h"
#include "game/matching/Spot.h"

namespace app {

ReceiverPlan ReceiverPlan::Of(const std::vector<const Entity*>& entities, const std::vector<ReceiverKind>& receivers) {
    std::set<const Entity*> seated;
    ReceiverPlan plan;
    for (const ReceiverKind& r : receivers) {
        if (!r.receiver || !r.kind) continue;
        for (const auto& spot : r.receiver->Spots()) {
            GameplayLogic::Matching::MatchingEntityBase* entity = nullptr;
            // An entity sitting in a receiver of another kind stays out of the set, so it still
            // counts as one to be seated.
            if (spot && spot->IsTakenByKind(r.kind) && spot->TryToGetEntity(entity)) seated.insert(entity);
        }
        plan.Reserve(r.kind, FreePlaces(*r.receiver, r.kind));
    }
    for (const Entity* entity : entities)
        if (entity && !seated.count(entity)) plan.AddEntity(entity->ConfigAsset());
    return plan;
}

int ReceiverPlan::FreePlaces(const Receiver& receiver, const engine::Asset* kind) {
    int free = 0;
    for (const auto& spot : receiver.Spots())
        if (spot && !(kind && spot->IsTakenByKind(kind))) ++free;
    return free;
}

void ReceiverPlan::AddEntity(Kind kind) {
    if (!kind) return;
    ++m_entities[kind];
    if (std::find(m_order.begin(), m_order.end(), kind) == m_order.end()) m_order.push_back(kind);
}

void ReceiverPlan::Reserve(Kind kind, int freePlaces) {
    if (kind && freePlaces > 0) m_reserved[kind] += freePlaces;
}

int ReceiverPlan::LeftOver(Kind kind) const {
    auto count = [](const std::map<Kind, int>& counts, Kind k) {
        auto it = counts.find(k);
        return it == counts.end() ? 0 : it->second;
    };
    return count(m_entities, kind) - count(m_reserved, kind);
}

ReceiverPlan::Kind ReceiverPlan::KindFor(int places) const {
    Kind best = nullptr;
    int bestLeft = 0;
    for (Kind kind : m_order) {
        const int left = LeftOver(kind);
        // For 4 places with 6 and 9 left over, the 9 wins; once 4 are reserved it has 5, so the
        // next call picks the 6. The strict comparison leaves a tie to the kind earlier in
        // m_order.
        if (left >= places && left > bestLeft) {
            best = kind;
            bestLeft = left;
        }
    }
    return best;
}

}  // namespace app

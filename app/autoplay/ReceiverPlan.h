#pragma once
#include <map>
#include <vector>

namespace engine {
class Asset;
}

namespace GameplayLogic::Matching {
class MatchingEntityBase;
class MatchingReceiverBase;
}  // namespace GameplayLogic::Matching

namespace app {

// The built-in player's plan over a whole level: how many entities of each kind are still to be
// seated, how many places the receivers that already took a kind still need, and so which kind
// an empty receiver may take without leaving another receiver short (one colour split over two
// cars leaves both half full for ever). Kinds are compared by identity only.
class ReceiverPlan {
public:
    using Kind = const void*;
    using Entity = GameplayLogic::Matching::MatchingEntityBase;
    using Receiver = GameplayLogic::Matching::MatchingReceiverBase;
    struct ReceiverKind {
        const Receiver* receiver = nullptr;
        const engine::Asset* kind = nullptr;  // null: it has taken no kind yet
    };

    // Kinds in the order ties are broken (the level's own order, so a run can be repeated).
    explicit ReceiverPlan(std::vector<Kind> order = {}) : m_order(std::move(order)) {}

    // Every entity in play counts, except those seated in a receiver of their own kind; every
    // receiver in play with a kind reserves its places still free for that kind.
    static ReceiverPlan Of(const std::vector<const Entity*>& entities, const std::vector<ReceiverKind>& receivers);
    // Places of `receiver` not holding an entity of `kind` (for a receiver without a kind: all).
    static int FreePlaces(const Receiver& receiver, const engine::Asset* kind);

    // An entity that is not seated in a receiver yet (lying free, carried, or thrown back).
    void AddEntity(Kind kind);
    // A receiver that took `kind` and still has `freePlaces` for it.
    void Reserve(Kind kind, int freePlaces);

    // Entities of `kind` left over once every receiver with that kind is full (negative: short).
    int LeftOver(Kind kind) const;
    // The kind an empty receiver with `places` should take: the one with most left over, and
    // enough to fill it; null when no kind can fill it. Reserve the answer before planning the next.
    Kind KindFor(int places) const;

private:
    std::vector<Kind> m_order;
    std::map<Kind, int> m_entities;
    std::map<Kind, int> m_reserved;
};

}  // namespace app

#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/content/Asset.h"

namespace GameplayLogic::Matching {

// What a matching level still needs against what it still has, kind by kind: the receivers that
// wait (painted with a kind or not yet), the empty ones still to come, and the free entities.
// Handlers fill one from the scene; players and the content check may fill or change one by hand
// (for example to ask whether a planned drop would leave the level winnable).
class Winnability {
public:
    struct Receiver {
        // The kind the receiver took from its first entity; null while it has none.
        const engine::Asset* kind = nullptr;
        // Seats taken by entities of its kind, and all its seats.
        int filled = 0;
        int capacity = 0;
    };

    // Receivers in play that are not full yet and that the level needs filled.
    std::vector<Receiver> Waiting;
    // Empty receivers the level still brings (queue trucks, next boxes) and the seats of each.
    int ToCome = 0;
    int ToComeCapacity = 0;
    // Entities that can still be handed to a receiver: in play and not seated right.
    std::map<const engine::Asset*, int> Free;
    // Something keeps bringing entities of every kind (car lanes), so nothing can run short.
    bool EndlessSupply = false;

    // Every waiting receiver and every one to come can still be filled right.
    bool CanBeWon() const { return Missing().empty(); }
    // Empty when the level can be won; otherwise one line naming what is short.
    std::string Missing() const;
    // The state after one free entity of `kind` is seated right in waiting receiver `index`
    // (a receiver without a kind takes it; one of another kind or a full one is left as it is).
    Winnability AfterPlacing(int index, const engine::Asset* kind) const;
    // The kind's asset name, for the lines above.
    static std::string KindName(const engine::Asset* kind);
};

}  // namespace GameplayLogic::Matching

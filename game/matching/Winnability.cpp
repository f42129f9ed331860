/*
 * Judges from counts alone whether the remaining entities can fill the receivers. Missing spends a
 * copy of Free, first on receivers that already have a kind, then on empty ones, and reports the
 * first shortage it meets. AfterPlacing returns a changed copy, so a caller can test a move with
 * CanBeWon while the current state stays intact.
 */
#include "game/matching/Winnability.h"

#include <algorithm>

#include "game/core/StringExtension.h"

namespace GameplayLogic::Matching {

std::string Winnability::KindName(const engine::Asset* kind) { return kind ? kind->Name() : std::string("no kind"); }

std::string Winnability::Missing() const {
    if (EndlessSupply) return {};
    std::map<const engine::Asset*, int> left = Free;
    std::vector<int> empties;
    // A painted receiver keeps its kind: it needs its own kind to the last seat.
    for (const Receiver& receiver : Waiting) {
        if (!receiver.kind) {
            empties.push_back(receiver.capacity);
            continue;
        }
        const int need = std::max(0, receiver.capacity - receiver.filled);
        // A kind absent from Free is inserted with 0, so it is reported as none left.
        int& have = left[receiver.kind];
        if (have < need)
            return SDK::Extensions::StringExtension::Formatted("{0} more {1} needed, {2} left", need, KindName(receiver.kind),
                                                                have);
        have -= need;
    }
    for (int i = 0; i < ToCome; ++i) empties.push_back(ToComeCapacity);
    // Each empty receiver takes a single kind: the largest first, from the kind with the most left.
    std::sort(empties.begin(), empties.end(), std::greater<int>());
    // With 7 of A and 4 of B for seats 4, 3, 3: A drops to 3, B serves the next and drops to 1,
    // then A's last 3 fill the third.
    for (std::size_t i = 0; i < empties.size(); ++i) {
        const int need = empties[i];
        if (need <= 0) continue;
        auto best = left.end();
        for (auto it = left.begin(); it != left.end(); ++it)
            if (it->first && it->second >= need && (best == left.end() || it->second > best->second)) best = it;
        // Receivers not yet tried count as unfillable too: failing at i = 1 of 3 reports 2 of 3.
        if (best == left.end())
            return SDK::Extensions::StringExtension::Formatted("{0} of {1} empty receivers cannot be filled with {2} of one kind",
                                                                static_cast<int>(empties.size() - i),
                                                                static_cast<int>(empties.size()), need);
        best->second -= need;
    }
    return {};
}

Winnability Winnability::AfterPlacing(int index, const engine::Asset* kind) const {
    Winnability next = *this;
    // Each refused placement returns the copy unchanged, with no separate failure signal.
    if (index < 0 || index >= static_cast<int>(next.Waiting.size()) || !kind) return next;
    Receiver& receiver = next.Waiting[static_cast<std::size_t>(index)];
    if (receiver.kind && receiver.kind != kind) return next;
    if (receiver.filled >= receiver.capacity) return next;
    auto free = next.Free.find(kind);
    if (free == next.Free.end() || free->second <= 0) return next;
    --free->second;
    receiver.kind = kind;
    ++receiver.filled;
    // A full receiver leaves and no longer waits.
    if (receiver.filled >= receiver.capacity) next.Waiting.erase(next.Waiting.begin() + index);
    return next;
}

}  // namespace GameplayLogic::Matching

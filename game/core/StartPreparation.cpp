/*
 * Keeps one shared list of work steps, keyed by owner, and does at most one piece of work per
 * RunOne call. Owners are served in the order they were added.
 */
#include "game/core/StartPreparation.h"

#include <algorithm>
#include <utility>

namespace SDK {

std::vector<StartPreparation::Entry>& StartPreparation::entries() {
    static std::vector<Entry> all;
    return all;
}

void StartPreparation::Add(const void* owner, Step step) {
    // One entry per owner: adding again replaces the step and moves the owner to the end.
    Remove(owner);
    entries().push_back(Entry{owner, std::move(step)});
}

void StartPreparation::Remove(const void* owner) {
    auto& all = entries();
    all.erase(std::remove_if(all.begin(), all.end(), [owner](const Entry& e) { return e.owner == owner; }), all.end());
}

bool StartPreparation::RunOne() {
    // A copy: a step may add or remove owners.
    const std::vector<Entry> now = entries();
    // Steps that return false are passed over within the same call.
    for (const Entry& e : now)
        if (e.step && e.step()) return true;
    return false;
}

}  // namespace SDK

#pragma once
#include <memory>
#include <vector>

#include "engine/content/Asset.h"
#include "game/levels/vehicles/VehicleType.h"
#include "game/matching/Winnability.h"

class Level;

namespace engine {
class ContentReport;
}

namespace GameplayLogic::Matching {

// The content check of a vehicle level's starting state, read from its authored tree before it
// ever runs: the entities its spawners will lay out (colour by colour), against the vehicles
// its handlers need filled and their seats. A level that cannot be won from its start is named
// with what is short. (Item-box levels check their box count against their kinds themselves.)
class LevelStartCheck {
public:
    // The prefab the receiver pool copies its vehicles from.
    static constexpr const char* k_ReceiverHolderPrefab = "matching/ReceiverHolder.json";

    // Adds one problem when `level` cannot be won from its start.
    static void Check(const Level& level, engine::ContentReport& report);
    // The starting outlook; `colourGroups` keeps the stand-in kinds of colours drawn at random
    // (a character group's colour is only known at play).
    static Winnability StartingOutlook(const Level& level, std::vector<std::unique_ptr<engine::Asset>>& colourGroups);
    // Seats of a vehicle of `type` as the receiver pool hands it out; 0 when none is known.
    static int Seats(VehicleReceiverLogic::VehicleType type);
};

}  // namespace GameplayLogic::Matching

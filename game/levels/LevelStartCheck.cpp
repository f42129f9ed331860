/*
 * Works out before play whether a vehicle level has enough entities for its vehicles. Check asks
 * StartingOutlook to walk the level's node tree once and collect supply and demand in a
 * Winnability, whose Missing text becomes the reported problem. Seats supplies the vehicle sizes
 * by building the receiver prefab and counting the spots in it. Colours are told apart by asset
 * address, so the assets standing for random colours must live as long as the outlook is used.
 */
#include "game/levels/LevelStartCheck.h"

#include <algorithm>

#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentReport.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Node.h"
#include "game/core/Level.h"
#include "game/levels/car_truck/SimpleCarCitySpawner.h"
#include "game/levels/character_car/DressedCharacterHandler.h"
#include "game/levels/character_car/SimpleCharacterHandler.h"
#include "game/levels/vehicles/IVehicular.h"
#include "game/levels/vehicles/QueueVehicleHandler.h"
#include "game/levels/vehicles/SimpleVehicleHandler.h"
#include "game/matching/IEntitySupply.h"
#include "game/matching/MatchingReceiverBase.h"
#include "game/matching/Spot.h"

namespace GameplayLogic::Matching {

using VehicleReceiverLogic::QueueVehicleHandler;
using VehicleReceiverLogic::SimpleVehicleHandler;
using VehicleReceiverLogic::VehicleHandlerBase;

namespace {

// Each count gets a new asset of its own as its key, so two groups are never added together. A
// negative count adds nothing: {3, -1, 2} gives entries of 3, 0 and 2. The vector may grow freely,
// since moving a unique_ptr leaves the asset's address unchanged.
void addColourGroups(const std::vector<int>& distribution, Winnability& outlook, std::vector<std::unique_ptr<engine::Asset>>& groups) {
    for (int count : distribution) {
        groups.push_back(std::make_unique<engine::Asset>());
        outlook.Free[groups.back().get()] += std::max(0, count);
    }
}

}  // namespace

int LevelStartCheck::Seats(VehicleReceiverLogic::VehicleType type) {
    engine::ContentReport ignored;
    // The report only satisfies the loader's signature; a prefab that fails to load shows up as 0
    // seats instead.
    ignored.SetLogging(false);
    auto* prefab = dynamic_cast<engine::Prefab*>(engine::AssetDatabase::Instance().Load(k_ReceiverHolderPrefab, ignored));
    if (!prefab) return 0;
    for (const std::unique_ptr<engine::Node>& root : engine::SceneLoader::BuildRoots(*prefab, ignored)) {
        int seats = 0;
        bool found = false;
        root->VisitDepthFirst(true, [&](engine::Node& node) {
            for (const auto& component : node.Components()) {
                // A vehicle's Id is its type number.
                auto* vehicle = dynamic_cast<VehicleReceiverLogic::IVehicular*>(component.get());
                auto* receiver = dynamic_cast<MatchingReceiverBase*>(component.get());
                // The component has to be both a vehicle and a receiver. Testing found here as
                // well stops a second match on the same node from adding its seats again.
                if (found || !vehicle || !receiver || receiver->Id() != static_cast<int>(type)) continue;
                found = true;
                for (Spot* spot : node.GetComponentsInChildren<Spot>(true)) seats += spot->Capacity();
            }
            return !found;
        });
        if (found) return seats;
    }
    return 0;
}

Winnability LevelStartCheck::StartingOutlook(const Level& level, std::vector<std::unique_ptr<engine::Asset>>& colourGroups) {
    Winnability outlook;
    const_cast<engine::Node*>(level.GetNode())->VisitDepthFirst(true, [&](engine::Node& node) {
        for (const auto& component : node.Components()) {
            engine::Component* c = component.get();
            // Having such a component is enough. IsSupplying is not asked, because a CarMovingLine
            // supplies nothing until its level has started.
            if (dynamic_cast<IEntitySupply*>(c)) outlook.EndlessSupply = true;
            if (auto* spawner = dynamic_cast<CarTruckMatching::SimpleCarCitySpawner*>(c)) {
                // Parking points draw their colours from three of each; a colour is sure of what the others cannot take.
                const int total = static_cast<int>(spawner->RawConfigs().size()) * CarTruckMatching::SimpleCarCitySpawner::k_CopiesPerConfig;
                const int parked = std::min(total, static_cast<int>(spawner->SpawningPoints().size()));
                // With 4 colours there are 12 cars. On 10 points the other three colours can fill
                // 9, so each colour is sure of 1; on 12 points each is sure of 3, and on 9 or
                // fewer of none.
                for (const auto* config : spawner->RawConfigs())
                    outlook.Free[config] =
                        std::max(0, parked - (total - CarTruckMatching::SimpleCarCitySpawner::k_CopiesPerConfig));
            }
            if (auto* simple = dynamic_cast<CharacterCarMatching::SimpleCharacterHandler*>(c))
                addColourGroups(simple->ColorDistribution(), outlook, colourGroups);
            if (auto* dressed = dynamic_cast<CharacterCarMatching::DressedCharacterHandler*>(c))
                addColourGroups(dressed->ColorDistribution(), outlook, colourGroups);
            if (auto* queue = dynamic_cast<QueueVehicleHandler*>(c)) {
                outlook.ToCome += queue->WinAmount();
                outlook.ToComeCapacity = Seats(queue->CarType());
            }
            // One waiting vehicle for each point, with no colour yet and nothing loaded: two
            // points and a type of 4 seats give two entries of {nullptr, 0, 4}.
            if (auto* simple = dynamic_cast<SimpleVehicleHandler*>(c))
                for (std::size_t i = 0; i < simple->Points().size(); ++i) outlook.Waiting.push_back({nullptr, 0, Seats(simple->CarType())});
        }
        return true;
    });
    return outlook;
}

void LevelStartCheck::Check(const Level& level, engine::ContentReport& report) {
    std::vector<std::unique_ptr<engine::Asset>> colourGroups;
    const Winnability outlook = StartingOutlook(level, colourGroups);
    // A level with no vehicle to fill has nothing to compare and passes without a report.
    if (outlook.Waiting.empty() && outlook.ToCome == 0) return;
    const std::string missing = outlook.Missing();
    if (!missing.empty()) report.Problem("level \"" + level.GetNode()->Name() + "\" cannot be won from its start: " + missing);
}

}  // namespace GameplayLogic::Matching

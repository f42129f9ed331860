/*
 * Fills parking points with cars from the shared entity pool and keeps them supplied. OnEnable
 * builds a bag of colours and draws one for each point; later, a parked car's blow-off event leads
 * parkReplacement to the first free point. m_Parked runs parallel to m_SpawningPoints, so an index
 * means the same place in both, and park passes its new car back through m_LastParked.
 */
#include "game/levels/car_truck/SimpleCarCitySpawner.h"

#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "game/core/ListExtension.h"
#include "game/levels/car_truck/MovingCar.h"
#include "game/matching/MatchingEntityPool.h"
#include "game/matching/Spot.h"

namespace GameplayLogic::Matching::CarTruckMatching {

namespace {
// Parents come before their children: A with child A1, then B, gives A, A1, B. Each node at any
// depth becomes a parking point.
void collectDescendants(engine::Node* node, std::vector<engine::Handle<engine::Node>>& out) {
    for (std::size_t i = 0; i < node->ChildCount(); ++i) {
        out.emplace_back(node->Child(i));
        collectDescendants(node->Child(i), out);
    }
}
}  // namespace

void SimpleCarCitySpawner::setRefs() {
    m_SpawningPoints.clear();
    collectDescendants(GetNode(), m_SpawningPoints);
}

void SimpleCarCitySpawner::CheckContent(engine::ContentReport& report) const {
    // Four colours make 12 cars, so a thirteenth point could never be filled.
    if (m_SpawningPoints.size() > m_RawConfigs.size() * k_CopiesPerConfig)
        report.Problem("a parking spawner has more points than three per colour");
}

void SimpleCarCitySpawner::OnEnable() {
    // Colours are drawn from this copy and used up; m_RawConfigs stays whole for the next enable
    // and for LevelStartCheck.
    m_Configs.clear();
    for (int copy = 0; copy < k_CopiesPerConfig; ++copy)
        m_Configs.insert(m_Configs.end(), m_RawConfigs.begin(), m_RawConfigs.end());
    SDK::Extensions::ListExtension::Shuffle(m_Configs);
    MovingCar::onParkedCarBlownOff.Add(this, &SimpleCarCitySpawner::parkReplacement);
    m_Parked.assign(m_SpawningPoints.size(), {});
    for (std::size_t i = 0; i < m_SpawningPoints.size(); ++i) {
        const engine::Handle<engine::Node>& point = m_SpawningPoints[i];
        // Skipped without shifting the others, so m_Parked keeps its match with the points.
        if (!point) continue;
        if (m_Configs.empty()) {
            engine::Log::Error("[{0}] No car colour left for a parking point", GetNode()->Name());
            return;
        }
        const auto index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_Configs.size())));
        const CarTruckMatchingConfig* config = m_Configs[index];
        // The colour leaves the bag only after a car has been parked, so a failed attempt does not
        // use it up.
        if (!park(point.Get(), config)) continue;
        m_Configs.erase(m_Configs.begin() + static_cast<std::ptrdiff_t>(index));
        m_Parked[i] = m_LastParked;
    }
}

void SimpleCarCitySpawner::OnDisable() {
    MovingCar::onParkedCarBlownOff.Remove(this, &SimpleCarCitySpawner::parkReplacement);
    m_Parked.clear();
}

bool SimpleCarCitySpawner::park(engine::Node* point, const CarTruckMatchingConfig* config) {
    m_LastParked.Reset();
    MatchingEntityPool* pool = MatchingEntityPool::Instance();
    MatchingEntityHolder* holder = pool ? pool->GetPoolable() : nullptr;
    MovingCar* car = nullptr;
    if (!holder || !holder->TryToGetEntity<MovingCar>(car, 0)) return false;
    car->Init(config);
    // False marks the car as parked: it stays visible after going back, and ThrowBack announces it
    // when it is blown off.
    car->SetStartPoint(point, false);
    car->Show();
    m_LastParked.Reset(car);
    return true;
}

// A place is free if it never had a car, or if its car is hidden, inactive or has since been given
// another starting point. A car merely held or on its way back still keeps its place.
bool SimpleCarCitySpawner::isFree(std::size_t pointIndex) const {
    MovingCar* car = pointIndex < m_Parked.size() ? m_Parked[pointIndex].Get() : nullptr;
    if (!car || car->IsHidden() || !car->GetNode()->ActiveInHierarchy() || car->StartingPoint() != m_SpawningPoints[pointIndex].Get())
        return true;
    // A car seated on a truck leaves with it and never comes back to its place.
    engine::Node* parent = car->GetNode()->Parent();
    return parent && parent->GetComponent<Spot>() != nullptr;
}

void SimpleCarCitySpawner::parkReplacement(const CarTruckMatchingConfig* config) {
    if (!config) return;
    for (std::size_t i = 0; i < m_SpawningPoints.size() && i < m_Parked.size(); ++i) {
        if (!m_SpawningPoints[i] || !isFree(i)) continue;
        // Parking fails only when the pool has no car to give, whatever the point, so trying
        // further points would not help.
        if (!park(m_SpawningPoints[i].Get(), config)) return;
        m_Parked[i] = m_LastParked;
        return;
    }
    engine::Log::Warning("[{0}] No free parking place for a replacement car", GetNode()->Name());
}

}  // namespace GameplayLogic::Matching::CarTruckMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CarTruckMatching::SimpleCarCitySpawner)

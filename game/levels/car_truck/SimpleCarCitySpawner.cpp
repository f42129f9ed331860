#include "game/levels/car_truck/SimpleCarCitySpawner.h"

#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "game/core/ListExtension.h"
#include "game/levels/car_truck/MovingCar.h"
#include "game/matching/MatchingEntityPool.h"

namespace GameplayLogic::Matching::CarTruckMatching {

namespace {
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
    if (m_SpawningPoints.size() > m_RawConfigs.size() * k_CopiesPerConfig)
        report.Problem("a parking spawner has more points than three per colour");
}

void SimpleCarCitySpawner::OnEnable() {
    m_Configs.clear();
    for (int copy = 0; copy < k_CopiesPerConfig; ++copy)
        m_Configs.insert(m_Configs.end(), m_RawConfigs.begin(), m_RawConfigs.end());
    SDK::Extensions::ListExtension::Shuffle(m_Configs);
    MatchingEntityPool* pool = MatchingEntityPool::Instance();
    for (const engine::Handle<engine::Node>& point : m_SpawningPoints) {
        if (!point || !pool) continue;
        if (m_Configs.empty()) {
            engine::Log::Error("[{0}] No car colour left for a parking point", GetNode()->Name());
            return;
        }
        MatchingEntityHolder* holder = pool->GetPoolable();
        MovingCar* car = nullptr;
        if (!holder || !holder->TryToGetEntity<MovingCar>(car, 0)) continue;
        const auto index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(m_Configs.size())));
        const CarTruckMatchingConfig* config = m_Configs[index];
        m_Configs.erase(m_Configs.begin() + static_cast<std::ptrdiff_t>(index));
        car->Init(config);
        car->SetStartPoint(point.Get(), false);
        car->Show();
    }
}

}  // namespace GameplayLogic::Matching::CarTruckMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CarTruckMatching::SimpleCarCitySpawner)

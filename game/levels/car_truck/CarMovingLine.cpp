/*
 * Runs a lane of cars as a chain of delayed calls: each spawn sends at most one car and then
 * schedules the next spawn. The level's start event begins the chain, while its completion, its
 * failure or disabling the lane ends it. The travel time is drawn once in OnEnable and shared by
 * the cars until the next enable.
 */
#include "game/levels/car_truck/CarMovingLine.h"

#include "engine/core/Node.h"
#include "engine/tween/DelayedCall.h"
#include "engine/tween/Tween.h"
#include "game/core/GameConfig.h"
#include "game/core/GameManager.h"
#include "game/levels/car_truck/MovingCar.h"
#include "game/matching/MatchingEntityPool.h"

namespace GameplayLogic::Matching::CarTruckMatching {

void CarMovingLine::OnEnable() {
    m_CarMovingTime = m_CarMovingTimeRange.GetRandom();
    SDK::GameManager::onLevelStarted.Add(this, &CarMovingLine::startSpawning);
    SDK::GameManager::onLevelCompleted.Add(this, &CarMovingLine::stopSpawning);
    SDK::GameManager::onLevelFailed.Add(this, &CarMovingLine::stopSpawning);
}

void CarMovingLine::OnDisable() {
    SDK::GameManager::onLevelStarted.Remove(this, &CarMovingLine::startSpawning);
    SDK::GameManager::onLevelCompleted.Remove(this, &CarMovingLine::stopSpawning);
    SDK::GameManager::onLevelFailed.Remove(this, &CarMovingLine::stopSpawning);
    stopSpawning();
}

void CarMovingLine::startSpawning() {
    // A second start event would otherwise leave two chains running, with only the newer one in
    // m_SpawnTween to be stopped.
    stopSpawning();
    spawn();
}

void CarMovingLine::spawn() {
    MatchingEntityPool* pool = MatchingEntityPool::Instance();
    MatchingEntityHolder* holder = pool ? pool->GetPoolable() : nullptr;
    MovingCar* car = nullptr;
    GameConfig* config = GameConfig::Instance();
    if (holder && config && holder->TryToGetEntity<MovingCar>(car, 0)) {
        engine::Node* node = GetNode();
        // The car is placed first because the drive begins from wherever its node stands.
        car->SetStartPoint(node, true);
        car->Init(config->GamePlay().CarTruckConfigGiver.GetRandom());
        car->Move(node->Position() + node->Forward() * m_MovingDistance, m_CarMovingTime);
    }
    // Scheduled even when no car could be had, so an empty pool costs one turn and not the whole
    // chain.
    engine::Handle<CarMovingLine> self(this);
    m_SpawnTween = engine::DelayedCall(m_DelayBetweenSpawn.GetRandom(), [self] {
                       if (CarMovingLine* line = self.Get()) line->spawn();
                   }).SetIgnoreTimeScale(true);
}

void CarMovingLine::stopSpawning() {
    m_SpawnTween.Kill(false);
    // IsSpawning and IsSupplying read this handle, so it must be empty once the lane has stopped.
    m_SpawnTween.Reset();
}

}  // namespace GameplayLogic::Matching::CarTruckMatching

TT_REGISTER_COMPONENT(GameplayLogic::Matching::CarTruckMatching::CarMovingLine)

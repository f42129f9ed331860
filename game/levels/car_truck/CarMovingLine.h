#pragma once
#include "engine/content/Archive.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/tween/TweenHandle.h"
#include "game/matching/DataRange.h"
#include "game/matching/IEntitySupply.h"

namespace GameplayLogic::Matching::CarTruckMatching {

// A lane: from level start it sends cars of random colours from its position along its forward
// axis, all at one speed per play, with random pauses between them.
class CarMovingLine : public engine::Behaviour, public IEntitySupply {
    TT_TYPE(CarMovingLine)
public:
    void Serialize(engine::Archive& a) override {
        a("m_MovingDistance", m_MovingDistance);
        a("m_CarMovingTimeRange", m_CarMovingTimeRange);
        a("m_DelayBetweenSpawn", m_DelayBetweenSpawn);
    }

    void OnEnable() override;
    void OnDisable() override;

    float CarMovingTime() const { return m_CarMovingTime; }
    float MovingDistance() const { return m_MovingDistance; }
    bool IsSpawning() const { return static_cast<bool>(m_SpawnTween); }
    bool IsSupplying() const override { return IsSpawning(); }

private:
    // One chain per level start, whatever started it before.
    void startSpawning();
    void spawn();
    void stopSpawning();

    float m_MovingDistance = 40.f;
    DataRange<float> m_CarMovingTimeRange{4.f, 6.f};
    DataRange<float> m_DelayBetweenSpawn{1.f, 2.f};
    engine::TweenHandle m_SpawnTween;
    float m_CarMovingTime = 0.f;
};

}  // namespace GameplayLogic::Matching::CarTruckMatching
